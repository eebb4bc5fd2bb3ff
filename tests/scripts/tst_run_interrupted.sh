#!/usr/bin/env bash
# A first scripts/run interrupted by Ctrl+C at each of its steps, from the
# server's install to the last row of the new database, or killed while its
# server starts, and a run whose server's connection file is gone: the next run
# starts, on a whole database that its station reaches. A database that no
# interrupted creation of the run left behind is never dropped.
#   tst_run_interrupted.sh server|station|schema|rows   the steps of the server's
#   start, of the station's settings, of the database's tables, of its rows
set -euo pipefail
set -m # each run in a process group of its own, as in a terminal
group=${1:-}
case $group in
  server|station|schema|rows) ;;
  *) echo "usage: tst_run_interrupted.sh server|station|schema|rows" >&2; exit 2 ;;
esac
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
# HOLD_AT=base64: the encoding of the station's user and password holds.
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
printf '#!/bin/sh
[ "${HOLD_AT:-}" = base64 ] && [ "$1" = -w0 ] && { echo "held at base64" >&2; exec sleep 60; }
exec "%s" "$@"
' "$(command -v base64)" >"$tmp/hold/base64"
chmod +x "$tmp/install/mariadb-install-db" "$tmp/hold/mariadb" "$tmp/hold/cat" "$tmp/hold/base64"

ended() { ! kill -0 "$1" 2>/dev/null; }
server_gone() { ! db status >/dev/null 2>&1 && ! server_up; }
# Operators, rooms and the counter row of the database motel.
rows() { db client motel -N -e "select (select count(*) from controle), (select count(*) from aptos), (select count(*) from tmovaptos)" | tr '\t' ' '; }

value() { sed -n "s/^$2=//p" "$1"; }
# The server's user logs in with the user and password of a settings file
# (Base64 with "base64").
reaches() {
  local user password
  user=$(value "$1" USER)
  password=$(value "$1" PASSWORD)
  if [ "${2:-}" = base64 ]; then
    user=$(printf %s "$user" | base64 -d)
    password=$(printf %s "$password" | base64 -d)
  fi
  MYSQL_PWD=$password "$real" --no-defaults --protocol=tcp -h127.0.0.1 -P"$(value "$1" PORTA)" -u"$user" \
    -N -e 'select 1' motel >/dev/null 2>&1
}
# The run after $1 opens the program on a whole database, which the station's
# settings reach; then the database is stopped.
next_run() {
  : >"$tmp/ran"
  scripts/run </dev/null >"$tmp/next" 2>&1 || fail "$1, then scripts/run: $(cat "$tmp/next")"
  [ "$(cat "$tmp/ran")" = "operacao $station" ] || fail "$1, then scripts/run: no program opened"
  [ "$(rows)" = "1 10 1" ] || fail "$1, then scripts/run: the database is not whole ($(rows))"
  reaches "$station/sistema.ini" base64 || fail "$1, then scripts/run: sistema.ini does not reach the database"
  [ ! -f "$station/DUZAD32.INI" ] || reaches "$station/DUZAD32.INI" \
    || fail "$1, then scripts/run: DUZAD32.INI does not reach the database"
  scripts/run stop >/dev/null 2>&1
}

# A first install, to copy from.
PATH="$tmp/install:$PATH" db start >/dev/null
db stop
# step, the variable that holds the run there, the signal that ends it there
while read -r at step hold signal <&3; do
  [ "$at" = "$group" ] || continue
  rm -rf "$root/var"
  : >"$tmp/out" # before the run: the wait must not read the last one's
  env "$hold=$step" PATH="$tmp/hold:$tmp/install:$PATH" scripts/run </dev/null >>"$tmp/out" 2>&1 &
  run=$!
  wait_for "$step: the run never got there" $run holds "$tmp/out" "held at $step"
  kill -"$signal" -- -$run
  wait_for "$step: $signal did not end the run" "" ended $run
  rc=0
  wait $run 2>/dev/null || rc=$?
  if [ "$signal" = INT ]; then
    [ $rc = 130 ] || fail "Ctrl+C at $step: exit $rc, not 130: $(cat "$tmp/out")"
    ! grep -q "syntax error\|unexpected EOF" "$tmp/out" || fail "Ctrl+C at $step: $(cat "$tmp/out")"
    wait_for "$step: Ctrl+C left the server running" "" server_gone
  else
    # Nothing of the run is left to stop the server that it was starting.
    [ ! -f "$root/var/mariadb/connection.ini" ] && server_up || fail "killed at $step: no server left without its file"
  fi
  next_run "$signal at $step"
done 3<<'STEPS'
server install HOLD_AT INT
server user HOLD_AT INT
server user HOLD_AT KILL
server connection.ini HOLD_AT INT
station base64 HOLD_AT INT
station sistema.ini HOLD_AT INT
schema database MOTEL_CREATION_HOLD INT
schema table MOTEL_CREATION_HOLD INT
schema tables MOTEL_CREATION_HOLD INT
schema default MOTEL_CREATION_HOLD INT
rows defaults MOTEL_CREATION_HOLD INT
rows script MOTEL_CREATION_HOLD INT
rows commit MOTEL_CREATION_HOLD INT
STEPS

if [ "$group" = station ]; then
  # The server's connection file deleted after a completed run, with the server
  # running, then stopped: the next run gives the station the password that the
  # server's user gets.
  rm -rf "$root/var"
  PATH="$tmp/install:$PATH" scripts/run impressora </dev/null >"$tmp/out" 2>&1 || fail "a first run: $(cat "$tmp/out")"
  for state in running stopped; do
    [ $state = running ] || db stop
    rm "$root/var/mariadb/connection.ini"
    next_run "connection.ini deleted, the server $state"
  done
fi
if [ "$group" = rows ]; then
  # A database motel that is not a creation of the run (here made by hand, half
  # made) is refused, and stays as it was.
  rm -rf "$root/var"
  PATH="$tmp/install:$PATH" db start >/dev/null
  db client -e "create database motel; create table motel.aptos (numero char(5)); insert into motel.aptos values ('01')"
  scripts/run </dev/null >"$tmp/out" 2>&1 && fail "a run went on over a database that lacks the tables"
  grep -q "the database motel lacks the tables" "$tmp/out" || fail "a database that lacks the tables: $(cat "$tmp/out")"
  [ "$(db client motel -N -e "select group_concat(numero) from aptos")" = 01 ] || fail "the database made by hand was touched"
  db stop
fi
echo PASS
