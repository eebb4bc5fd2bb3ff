#!/usr/bin/env bash
# scripts/db on a throwaway data folder and port: the password of the server's
# user never reaches a command line, quotes and backslashes in it are taken
# literally, and only a test server gives up durability.
set -euo pipefail
src=${MOTEL_SOURCE_DIR:?}
tmp=$(mktemp -d)
export MOTEL_DB_DIR="$tmp/db"
cleanup() { "$src/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

port=
for _ in $(seq 1 50); do
  p=$((20000 + RANDOM % 30000))
  (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { port=$p; break; }
done
[ -n "$port" ] || fail "no free port"
export MOTEL_DB_PORT=$port

# Every client call goes through a wrapper that keeps its arguments.
real=$(command -v mariadb || command -v mysql)
mkdir -p "$tmp/bin"
cat >"$tmp/bin/mariadb" <<SH
#!/bin/sh
printf '%s\n' "\$*" >>"$tmp/args"
exec "$real" "\$@"
SH
chmod +x "$tmp/bin/mariadb"
export PATH="$tmp/bin:$PATH"

password="it's a \"test\" \\ with \$HOME and ;"
export MOTEL_DB_PASSWORD=$password
unset MOTEL_DB_RELAXED

ask() { MYSQL_PWD="$password" "$real" --no-defaults --protocol=tcp -h127.0.0.1 -P"$port" -umotel -N -e "$1"; }

"$src/scripts/db" start || fail "start: exit $?"
[ -s "$tmp/args" ] || fail "the wrapper saw no client call"
if grep -qF -- "$password" "$tmp/args" || grep -qF "it's a" "$tmp/args"; then
  fail "the password reached a command line"
fi
[ "$(sed -n 's/^PASSWORD=//p' "$MOTEL_DB_DIR/connection.ini")" = "$password" ] || fail "connection.ini keeps another password"
[ "$(ask 'select current_user()')" = "motel@127.0.0.1" ] || fail "the user cannot log in with the password"
[ "$(ask 'select @@innodb_flush_log_at_trx_commit')" = 1 ] || fail "the server does not flush at every commit"

"$src/scripts/db" stop
MOTEL_DB_RELAXED=1 "$src/scripts/db" start || fail "relaxed start: exit $?"
[ "$(ask 'select @@innodb_flush_log_at_trx_commit')" = 2 ] || fail "a test server keeps full durability"
echo "PASS"
