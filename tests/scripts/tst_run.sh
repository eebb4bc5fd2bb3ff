#!/usr/bin/env bash
# scripts/run in a folder laid out as a clone: every command of the README's
# walk-through as it is written there, the settings each program gets on first
# use, the build of the programs only, the port, the stop, and no server left
# behind by a failed run.
set -euo pipefail
shopt -s extglob
set -m # each program in a process group of its own, ended at the close
src=${MOTEL_SOURCE_DIR:?}
build=${MOTEL_BUILD_DIR:?}
tmp=$(mktemp -d)
root=$tmp/motel
log=$tmp/log
fail() {
  echo "FAIL: $*" >&2
  tail -40 "$log" >&2 || true
  exit 1
}
. "$src/tests/scripts/clone.sh"
cleanup() {
  for j in $(jobs -p); do kill -- -"$j" 2>/dev/null || true; done
  db stop >/dev/null 2>&1 || true
  # a server that ignored the stop
  server_up && pkill -KILL -f -- "--datadir=$root/var/mariadb/data"
  rm -rf "$tmp"
}
trap cleanup EXIT
value() { sed -n "s/^$2=//p" "$1"; }

# The clone: the scripts and SQL of the source; packages are the machine's (scripts/test
# checked them), and cmake only notes what it was asked to build, over the built programs.
mkdir -p "$root/scripts" "$tmp/bin" "$tmp/build"
for s in run db build; do ln -s "$src/scripts/$s" "$root/scripts/$s"; done
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup"
ln -s "$src/sql" "$root/sql"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$tmp/cmake.args" >"$tmp/bin/cmake"
chmod +x "$root/scripts/setup" "$tmp/bin/cmake"
touch "$tmp/build/build.ninja"
# A folder that the tests' sanitized build took: the programs are built plain again.
printf 'MOTEL_SANITIZE:BOOL=ON\n' >"$tmp/build/CMakeCache.txt"
ln -s "$build/bin" "$tmp/build/bin"
export PATH="$tmp/bin:$PATH" MOTEL_BUILD=$tmp/build QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY MOTEL_DB_DIR MOTEL_HOME MOTEL_WINDIR MOTEL_DRIVE_C MOTEL_DB_RELAXED
port=$(free_port)
export MOTEL_DB_PORT=$port
station=$root/var/estacao
: >"$log"

connections() { db client -N -e "select count(*) from information_schema.processlist where user = 'motel' and db = 'motel'"; }
more_connections() { [ "$(connections 2>/dev/null)" -gt "$1" ] 2>/dev/null; }
printed() { grep -q "$1" "$log"; }
more_lines() { [ "$(grep -c "$1" "$log")" -gt "$2" ]; }
linked() { [ -L "$station/COM1" ]; }

# The walk-through: its fenced commands in order, from the repository root. A
# program runs in the background, as in a terminal of its own, and has to reach
# the database; the front desk's login cannot be answered here, so the door board
# that it makes after the login is made as it would make it.
awk '/^## A stay from door to cash book/ { on = 1; next } /^## / { on = 0 }
     on && /^ *```sh/ { inblock = 1; next } on && /^ *```/ { inblock = 0; next }
     inblock { sub(/^ +/, ""); print }' "$src/README.md" >"$tmp/walk"
[ "$(grep -c . "$tmp/walk")" -ge 8 ] || fail "the walk-through has lost its commands"
cd "$root"
while IFS= read -r line <&3; do
  [ -n "$line" ] || continue
  echo "+ $line" >>"$log"
  case $line in
    "scripts/run"|"scripts/run "@(operacao|administracao|conta|impressora))
      before=$(connections 2>/dev/null || echo 0)
      opened=$(grep -c "^run: opening" "$log" || true)
      eval "$line" </dev/null >>"$log" 2>&1 &
      # The creation routine has ended when the program opens.
      wait_for "$line did not open its program" $! more_lines "^run: opening" "$opened"
      wait_for "$line: no connection to the database" $! more_connections "$before"
      if [ "$line" = scripts/run ]; then
        # A second start only brings the running front desk forward, and says so.
        scripts/run </dev/null >"$tmp/second" 2>&1 || fail "a second scripts/run failed: $(cat "$tmp/second")"
        grep -q "^run: operacao is already running .*brought forward" "$tmp/second" \
          || fail "a second scripts/run did not say the first was brought forward: $(cat "$tmp/second")"
      fi
      if [ "$line" = "scripts/run impressora" ]; then
        db client motel -e "insert into impressao (texto) values ('Teste do roteiro')"
        wait_for "the ticket printer printed nothing" "" printed "Teste do roteiro"
      fi
      ;;
    *placa.txt*)
      [ -f "$station/placa.txt" ] || printf '%s\nrelogio=0\n' "$(printf 'A%.0s' $(seq 1 23))F$(printf 'A%.0s' $(seq 1 24))" >"$station/placa.txt"
      eval "$line" </dev/null >>"$log" 2>&1 || fail "$line"
      ;;
    socat*)
      eval "$line" </dev/null >>"$log" 2>&1
      wait_for "no pseudo-terminal for the printer" "" linked
      ;;
    *)
      eval "$line" </dev/null >>"$log" 2>&1 || fail "$line"
      ;;
  esac
done 3<"$tmp/walk"
{
  for j in $(jobs -p); do kill -- -"$j" 2>/dev/null || true; done
  wait
} 2>/dev/null
grep -qx "scripts/run stop" "$tmp/walk" || fail "the walk-through does not stop the database"
db status >/dev/null && fail "scripts/run stop left the database running"
grep -q "^run: database stopped" "$log" || fail "scripts/run stop did not say so"
[ "$(head -c1 "$station/placa.txt")" = A ] || fail "door 1 is not open again"

# Only the programs and the creation routine were built.
grep -q -- "--build" "$tmp/cmake.args" || fail "nothing was built"
grep -- "--build" "$tmp/cmake.args" | grep -v -- "--target operacao administracao conta impressora motel-criabanco$" \
  && fail "scripts/run built more than the programs"
grep -q -- "-DMOTEL_SANITIZE=OFF" "$tmp/cmake.args" || fail "scripts/run kept the sanitized build"

# The settings each program got on first use: sistema.ini points at the database,
# the bill monitor has its number, the ticket printer its two files (mode 0600).
conn=$root/var/mariadb/connection.ini
[ "$(value "$station/sistema.ini" PORTA)" = "$port" ] || fail "sistema.ini: port"
[ "$(value "$station/sistema.ini" NUMERODOMONITOR)" = 1 ] || fail "sistema.ini: no monitor number"
[ "$(value "$station/DUZAD32.INI" PORTA)" = "$port" ] || fail "DUZAD32.INI: port"
[ "$(value "$station/DUZAD32.INI" USER)" = "$(value "$conn" USER)" ] || fail "DUZAD32.INI: user"
[ "$(value "$station/DUZAD32.INI" PASSWORD)" = "$(value "$conn" PASSWORD)" ] || fail "DUZAD32.INI: password"
[ "$(value "$station/IMPRESSORA.INI" PORTA)" = 1 ] || fail "IMPRESSORA.INI: port"
[ "$(stat -c %a "$station/DUZAD32.INI")" = 600 ] || fail "DUZAD32.INI can be read by others"

# Programs that only note their settings, over the real creation routine.
fake() { # folder, creation routine
  mkdir -p "$1/bin"
  touch "$1/build.ninja"
  for p in operacao administracao conta impressora; do
    printf '#!/bin/sh\necho "%s $MOTEL_HOME" >>"%s"\n' "$p" "$tmp/ran" >"$1/bin/$p"
    chmod +x "$1/bin/$p"
  done
  ln -s "$2" "$1/bin/motel-criabanco"
}
fake "$tmp/fake" "$build/bin/motel-criabanco"

# A station written for another port follows the server to the port of this run.
port2=$(free_port)
MOTEL_BUILD=$tmp/fake MOTEL_DB_PORT=$port2 scripts/run impressora >>"$log" 2>&1 || fail "run on port $port2"
[ "$(tail -1 "$tmp/ran")" = "impressora $station" ] || fail "the program did not run on the station folder"
[ "$(value "$station/sistema.ini" PORTA)" = "$port2" ] || fail "sistema.ini kept the old port"
[ "$(value "$station/DUZAD32.INI" PORTA)" = "$port2" ] || fail "DUZAD32.INI kept the old port"

# A database running on another port is left alone, with a message that says what to do.
MOTEL_BUILD=$tmp/fake scripts/run >"$tmp/out" 2>&1 && fail "a run on another port than the running server's went on"
grep -q "scripts/run stop" "$tmp/out" || fail "no advice: $(cat "$tmp/out")"
db status >/dev/null || fail "the running database was stopped"
MOTEL_DB_PORT=$port2 scripts/run stop >>"$log" 2>&1

# A failed run stops the database that it started.
fake "$tmp/broken" /bin/false
MOTEL_BUILD=$tmp/broken scripts/run >"$tmp/out" 2>&1 && fail "a failed creation went on"
db status >/dev/null && fail "a failed run left the database running"
grep -q "database stopped after the failure" "$tmp/out" || fail "the failed run did not say it stopped the database"

# A port that another program holds: one line that says so and how to choose another.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(); print(s.getsockname()[1], flush=True); sys.stdin.read()' \
  <> <(:) >"$tmp/taken" &
wait_for "no program holds a port" "" test -s "$tmp/taken"
MOTEL_BUILD=$tmp/fake MOTEL_DB_PORT=$(cat "$tmp/taken") scripts/run >"$tmp/out" 2>&1 && fail "a run on a taken port went on"
grep -v "^run: " "$tmp/out" >"$tmp/said" || true
[ "$(grep -c . "$tmp/said")" = 1 ] && grep -q "port $(cat "$tmp/taken") .*taken.*MOTEL_DB_PORT" "$tmp/said" \
  || fail "a taken port: $(cat "$tmp/out")"
db status >/dev/null && fail "a run on a taken port left a server"

# Ctrl+C while the database starts, or while the database is created, stops the
# server that the run started: a client that holds the start (the first call
# only, so the stop that follows is answered), a creation routine that holds
# the creation.
real=$(command -v mariadb || command -v mysql)
mkdir -p "$tmp/hold"
printf '#!/bin/sh
rm "%s/hold/start" 2>/dev/null && { touch "%s/held"; exec sleep 60; }
exec "%s" "$@"
' \
  "$tmp" "$tmp" "$real" >"$tmp/hold/mariadb"
printf '#!/bin/sh
touch "%s/held"
exec sleep 60
' "$tmp" >"$tmp/hold/criabanco"
chmod +x "$tmp/hold/mariadb" "$tmp/hold/criabanco"
fake "$tmp/slow" "$tmp/hold/criabanco"
server_gone() { ! db status >/dev/null 2>&1 && ! server_up; }
for stage in start creation; do
  rm -f "$tmp/held" "$tmp/hold/start"
  [ $stage = start ] && touch "$tmp/hold/start"
  PATH="$tmp/hold:$PATH" MOTEL_BUILD=$tmp/slow scripts/run </dev/null >"$tmp/out" 2>&1 &
  run=$!
  wait_for "the $stage did not begin" $run test -f "$tmp/held"
  [ $stage = start ] && { server_up || fail "no server was starting"; }
  kill -INT -- -$run
  wait $run 2>/dev/null && fail "an interrupted run ended well"
  wait_for "Ctrl+C during the $stage left the server running" "" server_gone
done

# Ctrl+C at moments of a first start of the server, counted from when the
# server appears (one that is signalled that early in its start-up can hang):
# each run ends, leaves no server and no process of its own, and the next run
# starts. One install serves every first start, copied into each new folder.
mkdir -p "$tmp/install"
printf '#!/bin/sh
for a; do case $a in --datadir=*) d=${a#--datadir=} ;; esac; done
if [ -d "%s/installed" ]; then rm -rf "$d" && exec cp -a "%s/installed" "$d"; fi
"%s" "$@" && cp -a "$d" "%s/installed"
' "$tmp" "$tmp" "$(command -v mariadb-install-db || command -v mysql_install_db)" "$tmp" >"$tmp/install/mariadb-install-db"
chmod +x "$tmp/install/mariadb-install-db"
ended() { ! kill -0 "$1" 2>/dev/null; }
group_ended() { ! pgrep -g "$1" -r R,S,D,T,t >/dev/null; }
started() { pgrep -f -- "--pid-file=$root/var/mariadb/mysqld.pid" >/dev/null; } # not the install's
for delay in 0 0.05 0.1 0.2 0.5; do
  rm -rf "$root/var"
  PATH="$tmp/install:$PATH" MOTEL_BUILD=$tmp/slow scripts/run </dev/null >"$tmp/out" 2>&1 &
  run=$!
  wait_for "delay $delay: no server started" $run started
  sleep "$delay"
  kill -INT -- -$run
  wait_for "Ctrl+C $delay s into the server's start: the run did not end" "" ended $run
  wait $run 2>/dev/null && fail "Ctrl+C $delay s into the server's start: the run ended well"
  server_up && fail "Ctrl+C $delay s into the server's start left a server: $(cat "$tmp/out")"
  # A process of the run that ended but is not yet reaped by the system is gone.
  wait_for "Ctrl+C $delay s into the server's start left a process: $(pgrep -g $run -a)" "" group_ended $run
done
fake "$tmp/quick" /bin/true
MOTEL_BUILD=$tmp/quick scripts/run >>"$log" 2>&1 || fail "the run after the interrupted starts"
[ "$(tail -1 "$tmp/ran")" = "operacao $station" ] || fail "the run after the interrupted starts opened no program"
db status >/dev/null || fail "the run after the interrupted starts left no database"
scripts/run stop >>"$log" 2>&1
echo PASS
