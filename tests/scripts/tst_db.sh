#!/usr/bin/env bash
# scripts/db on a throwaway data folder and port: the password of the server's
# user never reaches a command line, quotes and backslashes in it are taken
# literally, only a test server gives up durability, status tells the port of
# the running server, and the user reaches its own databases and administers
# nothing else.
set -euo pipefail
src=${MOTEL_SOURCE_DIR:?}
tmp=$(mktemp -d)
export MOTEL_DB_DIR="$tmp/db"
cleanup() { "$src/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A port the kernel hands out as free, never one guessed in a range.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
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
refused() { ! ask "$1" >/dev/null 2>&1; }

"$src/scripts/db" start || fail "start: exit $?"
# Without MOTEL_DB_PORT, status tells the port that the server listens on.
said=$(env -u MOTEL_DB_PORT "$src/scripts/db" status) || fail "status: the server is not running"
[ "$said" = "running on 127.0.0.1:$port ($MOTEL_DB_DIR)" ] || fail "status: $said"
[ -s "$tmp/args" ] || fail "the wrapper saw no client call"
if grep -qF -- "$password" "$tmp/args" || grep -qF "it's a" "$tmp/args"; then
  fail "the password reached a command line"
fi
[ "$(sed -n 's/^PASSWORD=//p' "$MOTEL_DB_DIR/connection.ini")" = "$password" ] || fail "connection.ini keeps another password"
[ "$(ask 'select current_user()')" = "motel@127.0.0.1" ] || fail "the user cannot log in with the password"
[ "$(ask 'select @@innodb_flush_log_at_trx_commit')" = 1 ] || fail "the server does not flush at every commit"

# What the stations' user may do: its databases, and a new one from the connection dialog.
grants() {
  ask 'create database motel_novo' || fail "the user cannot create a database of the suite"
  ask 'create table motel_novo.t (a int); create procedure motel_novo.p() select 1; drop database motel_novo' \
    || fail "the user cannot build a database of the suite"
  refused "create user 'outro'@'127.0.0.1'" || fail "the user can create another user"
  refused "grant select on motel_novo.* to 'motel'@'localhost'" || fail "the user can grant"
  refused 'create database outro' || fail "the user can create a database outside the suite"
  refused 'select count(*) from mysql.user' || fail "the user can read the server's accounts"
  refused 'set global max_connections = 10' || fail "the user can change the server"
  ask 'show grants' | grep -q 'ON \*\.\*.*WITH GRANT OPTION\|ALL PRIVILEGES ON \*\.\*' && fail "the user holds privileges on every database"
  return 0
}
grants

# A server set up by an older script, which gave the user everything, is
# brought to the same grants by its next start.
"$src/scripts/db" client -e "GRANT ALL PRIVILEGES ON *.* TO 'motel'@'127.0.0.1' WITH GRANT OPTION"
"$src/scripts/db" stop
MOTEL_DB_RELAXED=1 "$src/scripts/db" start || fail "relaxed start: exit $?"
[ "$(ask 'select @@innodb_flush_log_at_trx_commit')" = 2 ] || fail "a test server keeps full durability"
grants

# A server that takes connections and answers nothing (here a stopped process)
# hangs no command: status still tells the port that it was started with,
# start says that it does not answer and fails.
pid=$(cat "$MOTEL_DB_DIR/mysqld.pid")
kill -STOP "$pid"
status=0 start=0
said=$(MOTEL_DB_PORT=1 timeout 60 "$src/scripts/db" status 2>"$tmp/err") || status=$?
timeout 60 "$src/scripts/db" start 2>>"$tmp/err" || start=$?
kill -CONT "$pid"
[ "$status" = 0 ] || fail "status of a server that does not answer: exit $status"
[ "$said" = "running on 127.0.0.1:$port ($MOTEL_DB_DIR)" ] || fail "status of a server that does not answer: $said"
[ "$start" = 1 ] || fail "start beside a server that does not answer: exit $start"
grep -q "does not answer" "$tmp/err" || fail "nothing said that the server does not answer: $(cat "$tmp/err")"

"$src/scripts/db" stop
"$src/scripts/db" status >/dev/null && fail "stop left the server running"
echo "PASS"
