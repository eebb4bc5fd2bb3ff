#!/usr/bin/env bash
# The captions the window system shows for the first windows of each program, on
# a real X server: exactly the program's own, with nothing of Qt's appended.
set -euo pipefail
build=${MOTEL_BUILD_DIR:?}
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A private X server on a display number of its own choice, without TCP. It
# never resets: by default it resets whenever its last client leaves (between
# two programs, or two looks at the screen) and drops a program that connects
# during the reset, which then ends with "could not connect to display".
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$tmp/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "no X server"
export DISPLAY=":$(head -n1 "$tmp/display")"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset XAUTHORITY

# The captions of the windows on screen, one a line, sorted.
captions() {
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
  done | sort
}

# A report of a sanitizer in a program's output (the test build's own words).
reported() { grep -qE "runtime error:|ERROR: [A-Za-z]+Sanitizer|Sanitizer has encountered a fatal error" "$1"; }

# program, captions expected on screen (one a line). A station without settings:
# the main programs ask for the connection, the others report the failed one.
# The program runs until the test stops it: its end, whenever it comes, or a
# report in its output fails the test.
check() {
  local home="$tmp/$1" seen="" out="$tmp/$1.out"
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  MOTEL_HOME="$home" MOTEL_WINDIR="$home" MOTEL_DRIVE_C="$home" XDG_RUNTIME_DIR="$home/run" \
    "$build/bin/$1" >"$out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local end=$((SECONDS + 30)) rc=0
  while [ "$SECONDS" -lt "$end" ]; do
    seen=$(captions)
    [ "$seen" = "$2" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || rc=$?
  cat "$out" >&2
  reported "$out" && fail "$1 reported"
  # 143: the end that the test's SIGTERM gave it.
  [ "$rc" = 143 ] || fail "$1 had ended before the test stopped it (exit $rc)"
  [ "$seen" = "$2" ] || fail "$1 shows [$seen], not [$2]"
}

check operacao "Configurar Conexão"
check administracao "Configurar Conexão"
check conta "Erro"
check impressora "Impressão serial"
echo PASS
