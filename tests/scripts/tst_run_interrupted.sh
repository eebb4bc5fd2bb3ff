#!/usr/bin/env bash
# A first scripts/run interrupted by Ctrl+C at each of its steps, from the
# server's install to the last row of the new database: the next run starts, on a
# whole database. A database that no interrupted creation of the run left
# behind is never dropped.
set -euo pipefail
set -m # each run in a process group of its own, as in a terminal
src=${MOTEL_SOURCE_DIR:?}
build=${MOTEL_BUILD_DIR:?}
tmp=$(mktemp -d)
root=$tmp/motel
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
said=$tmp/out
. "$src/tests/scripts/clone.sh"
cleanup() {
  for j in $(jobs -p); do kill -- -"$j" 2>/dev/null || true; done
  db stop >/dev/null 2>&1 || true
  # a server that ignored the stop
  local pidf=$root/var/mariadb/mysqld.pid
  [ -f "$pidf" ] && kill -KILL "$(cat "$pidf")" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# The clone, as tst_run.sh lays it out: programs that only note their start,
# over the real creation routine.
mkdir -p "$root/scripts" "$tmp/bin" "$tmp/build/bin" "$tmp/hold" "$tmp/install"
for s in run db build; do ln -s "$src/scripts/$s" "$root/scripts/$s"; done
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup"
ln -s "$src/sql" "$root/sql"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
chmod +x "$root/scripts/setup" "$tmp/bin/cmake"
touch "$tmp/build/build.ninja"
for p in operacao administracao conta impressora; do
  printf '#!/bin/sh\necho "%s $MOTEL_HOME" >>"%s"\n' "$p" "$tmp/ran" >"$tmp/build/bin/$p"
  chmod +x "$tmp/build/bin/$p"
done
ln -s "$build/bin/motel-criabanco" "$tmp/build/bin/motel-criabanco"
export PATH="$tmp/bin:$PATH" MOTEL_BUILD=$tmp/build
unset DISPLAY WAYLAND_DISPLAY MOTEL_DB_DIR MOTEL_HOME MOTEL_WINDIR MOTEL_DRIVE_C MOTEL_DB_RELAXED \
  MOTEL_DB_PASSWORD MOTEL_CREATION_HOLD HOLD_AT
export MOTEL_DB_PORT=$(free_port)
station=$root/var/estacao
cd "$root"

# One install serves every first start, copied into each new folder.
# HOLD_AT=install: the install holds half-way, its system tables half made.
printf '#!/bin/sh
for a; do case $a in --datadir=*) d=${a#--datadir=} ;; esac; done
if [ -d "%s/installed" ]; then
  rm -rf "$d"
  if [ "${HOLD_AT:-}" = install ]; then
    mkdir -p "$d/mysql" && cp -a "%s/installed/mysql/db."* "$d/mysql/"
    echo "held at install" >>"%s/out" # its own output goes to a log
    exec sleep 60
  fi
  exec cp -a "%s/installed" "$d"
fi
"%s" "$@" && cp -a "$d" "%s/installed"
' "$tmp" "$tmp" "$tmp" "$tmp" "$(command -v mariadb-install-db || command -v mysql_install_db)" "$tmp" >"$tmp/install/mariadb-install-db"
# HOLD_AT=user: the client holds once it has run the statement that creates the
# server's user. HOLD_AT=<file>: a write of that file holds half-way.
real=$(command -v mariadb || command -v mysql)
printf '#!/bin/bash
case " $* " in *" -e "*) exec "%s" "$@" ;; esac
[ "${HOLD_AT:-}" = user ] || exec "%s" "$@"
sql=$(/bin/cat)
printf "%%s\\n" "$sql" | "%s" "$@" || exit
case $sql in *"CREATE "*USER*) echo "held at user" >&2; exec sleep 60 ;; esac
' "$real" "$real" "$real" >"$tmp/hold/mariadb"
printf '#!/bin/bash
out=$(readlink "/proc/$$/fd/1")
if [ -n "${HOLD_AT:-}" ]; then
  case $out in */"$HOLD_AT" | */"$HOLD_AT".*) head -c 24; echo "held at $HOLD_AT" >&2; exec sleep 60 ;; esac
fi
exec /bin/cat "$@"
' >"$tmp/hold/cat"
chmod +x "$tmp/install/mariadb-install-db" "$tmp/hold/mariadb" "$tmp/hold/cat"

ended() { ! kill -0 "$1" 2>/dev/null; }
server_gone() { ! db status >/dev/null 2>&1 && ! server_up; }
# Operators, rooms and the counter row of the database motel.
rows() { db client motel -N -e "select (select count(*) from controle), (select count(*) from aptos), (select count(*) from tmovaptos)" | tr '\t' ' '; }

# step, the variable that holds the run there
# A first install, to copy from.
PATH="$tmp/install:$PATH" db start >/dev/null
db stop
while read -r step hold <&3; do
  rm -rf "$root/var"
  env "$hold=$step" PATH="$tmp/hold:$tmp/install:$PATH" scripts/run </dev/null >"$tmp/out" 2>&1 &
  run=$!
  wait_for "$step: the run never got there" $run grep -q "held at $step" "$tmp/out"
  kill -INT -- -$run
  wait_for "$step: Ctrl+C did not end the run" "" ended $run
  wait $run 2>/dev/null && fail "$step: the interrupted run ended well"
  wait_for "$step: Ctrl+C left the server running" "" server_gone
  : >"$tmp/ran"
  scripts/run </dev/null >"$tmp/next" 2>&1 || fail "Ctrl+C at $step, then scripts/run: $(cat "$tmp/next")"
  [ "$(cat "$tmp/ran")" = "operacao $station" ] || fail "Ctrl+C at $step, then scripts/run: no program opened"
  [ "$(rows)" = "1 10 1" ] || fail "Ctrl+C at $step, then scripts/run: the database is not whole ($(rows))"
  scripts/run stop >/dev/null 2>&1
done 3<<'STEPS'
install HOLD_AT
user HOLD_AT
connection.ini HOLD_AT
sistema.ini HOLD_AT
database MOTEL_CREATION_HOLD
table MOTEL_CREATION_HOLD
tables MOTEL_CREATION_HOLD
default MOTEL_CREATION_HOLD
defaults MOTEL_CREATION_HOLD
script MOTEL_CREATION_HOLD
commit MOTEL_CREATION_HOLD
STEPS

# A database motel that is not a creation of the run (here made by hand, half
# made) is refused, and stays as it was.
rm -rf "$root/var"
PATH="$tmp/install:$PATH" db start >/dev/null
db client -e "create database motel; create table motel.aptos (numero char(5)); insert into motel.aptos values ('01')"
scripts/run </dev/null >"$tmp/out" 2>&1 && fail "a run went on over a database that lacks the tables"
grep -q "the database motel lacks the tables" "$tmp/out" || fail "a database that lacks the tables: $(cat "$tmp/out")"
[ "$(db client motel -N -e "select group_concat(numero) from aptos")" = 01 ] || fail "the database made by hand was touched"
db stop
echo PASS
