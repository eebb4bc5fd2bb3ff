#!/usr/bin/env bash
# Which kind of build each command makes, with a cmake that only notes its
# arguments: scripts/build keeps the kind a folder was configured with (a new
# one is plain) unless MOTEL_SANITIZE names one, scripts/test makes the sanitized
# test build even of a folder configured plain, and scripts/run a plain one;
# and a library built without windows that links one does not configure.
# The argument names the group, each its own test: "kinds" (the build each
# command makes) or "links" (the libraries built without windows).
set -euo pipefail
group=${1:-}
case $group in
  kinds|links) ;;
  *) echo "usage: $0 kinds|links" >&2; exit 2 ;;
esac
src=${MOTEL_SOURCE_DIR:?}
tmp=$(mktemp -d)
root=$tmp/motel
cleanup() { MOTEL_DB_DIR=$root/build/mariadb "$src/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

real_cmake=$(command -v cmake)
mkdir -p "$root/scripts" "$tmp/bin"
for s in build test db; do ln -s "$src/scripts/$s" "$root/scripts/$s"; done
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup"
for t in cmake ctest; do
  printf '#!/bin/sh\nprintf "%%s\\n" "%s $*" >>"%s"\n' "$t" "$tmp/args" >"$tmp/bin/$t"
done
chmod +x "$root/scripts/setup" "$tmp/bin/"*
export PATH="$tmp/bin:$PATH"
unset MOTEL_BUILD MOTEL_SANITIZE MOTEL_DB_DIR

# folder state: "" (new), ON or OFF (configured so)
folder() {
  rm -rf "$1"
  mkdir -p "$1"
  [ -z "$2" ] && return
  touch "$1/build.ninja"
  printf 'MOTEL_SANITIZE:BOOL=%s\n' "$2" >"$1/CMakeCache.txt"
}
# configure: the -DMOTEL_SANITIZE it was given, "plain" without one, "-" when not configured
configured() {
  local line
  line=$(grep -- "^cmake -S" "$tmp/args" || true)
  if [ -z "$line" ]; then echo -; elif [[ $line =~ -DMOTEL_SANITIZE=([A-Z]+) ]]; then echo "${BASH_REMATCH[1]}"; else echo plain; fi
}
check() { # what, folder state, expected configure, command...
  local what=$1 state=$2 want=$3
  shift 3
  folder "$root/build" "$state"
  : >"$tmp/args"
  (cd "$root" && env "$@" >/dev/null 2>"$tmp/err") || fail "$what: $(cat "$tmp/err")"
  [ "$(configured)" = "$want" ] || fail "$what: configured $(configured), not $want"
  grep -q -- "^cmake --build $root/build" "$tmp/args" || fail "$what: nothing built"
}

if [ "$group" = kinds ]; then
  check "a new folder" "" plain scripts/build
  check "a plain folder" OFF - scripts/build
  check "a sanitized folder" ON - scripts/build
  check "a plain folder asked sanitized" OFF ON MOTEL_SANITIZE=1 scripts/build
  check "a sanitized folder asked sanitized" ON - MOTEL_SANITIZE=1 scripts/build
  check "a sanitized folder asked plain" ON OFF MOTEL_SANITIZE=0 scripts/build

  # scripts/test: a private server of the clone on a port the kernel gives.
  export MOTEL_DB_PORT=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  check "scripts/test on a new folder" "" ON scripts/test
  check "scripts/test on a plain folder" OFF ON scripts/test
  grep -q "^ctest " "$tmp/args" || fail "scripts/test ran no test"
  echo PASS
  exit 0
fi

# A library built without Qt Widgets that links a library with windows does
# not configure, whatever the spelling of the link; without one it does.
p=$tmp/planted
mkdir -p "$p/outro"
cat >"$p/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(planted LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets PrintSupport)
enable_testing()
include($src/cmake/sanitize.cmake)
include($src/cmake/motel.cmake)
add_library(janelas STATIC janelas.cpp)
target_link_libraries(janelas PUBLIC Qt6::Widgets)
add_library(ponte INTERFACE)
target_link_libraries(ponte INTERFACE janelas)
add_library(regras STATIC regras.cpp)
target_link_libraries(regras PUBLIC Qt6::Core)
motel_sem_widgets(regras)
include(link.cmake)
CMAKE
touch "$p/janelas.cpp" "$p/regras.cpp"
echo 'target_link_libraries(regras PRIVATE janelas)' >"$p/outro/CMakeLists.txt"
while IFS='|' read -r link chain; do
  printf '%s\n' "$link" >"$p/link.cmake"
  if "$real_cmake" -S "$p" -B "$p/build" >"$tmp/out" 2>&1; then
    [ -z "$chain" ] || fail "a rules library linked by '$link' configured"
  else
    [ -n "$chain" ] || fail "the planted project does not configure: $(cat "$tmp/out")"
    grep -q "links a library with windows" "$tmp/out" && grep -qF "regras -> $chain" "$tmp/out" \
      || fail "'$link' stopped the configure without naming the chain: $(cat "$tmp/out")"
  fi
done <<'LINKS'
|
target_link_libraries(regras PRIVATE janelas)|janelas -> Qt6::Widgets
target_link_libraries(regras PUBLIC janelas)|janelas -> Qt6::Widgets
target_link_libraries(regras PRIVATE $<BUILD_INTERFACE:janelas>)|janelas -> Qt6::Widgets
target_link_libraries(regras INTERFACE $<LINK_ONLY:janelas>)|janelas -> Qt6::Widgets
target_link_libraries(regras PRIVATE $<$<CONFIG:Debug>:janelas>)|janelas -> Qt6::Widgets
target_link_libraries(regras PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,janelas>)|janelas -> Qt6::Widgets
target_link_libraries(regras PRIVATE ponte)|ponte -> janelas -> Qt6::Widgets
target_link_libraries(regras PRIVATE Qt6::PrintSupport)|Qt6::PrintSupport -> Qt6::Widgets
target_link_libraries(regras PRIVATE $<BUILD_INTERFACE:Qt6::Widgets>)|Qt6::Widgets
target_link_libraries(regras PRIVATE -ljanelas)|janelas -> Qt6::Widgets
target_link_libraries(regras PRIVATE ${CMAKE_BINARY_DIR}/libjanelas.a)|janelas -> Qt6::Widgets
add_subdirectory(outro)|janelas -> Qt6::Widgets
LINKS
echo PASS
