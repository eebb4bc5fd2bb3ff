#!/usr/bin/env bash
# The idle benchmark leaves no server behind however it ends: ended by Ctrl+C,
# or aborted as a failure at its start aborts it, once its server runs.
set -euo pipefail
set -m
build=${MOTEL_BUILD_DIR:?}
tmp=$(mktemp -d)
export TMPDIR=$tmp
cleanup() {
  for j in $(jobs -p); do kill -- -"$j" 2>/dev/null || true; done
  pkill -f -- "--datadir=$tmp/" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$tmp/out" >&2 2>/dev/null || true; exit 1; }
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 600); do "$@" && return 0; sleep 0.2; done
  fail "$what"
}
serving() { compgen -G "$tmp/*/mariadb/connection.ini" >/dev/null; }
server_gone() { ! pgrep -f -- "--datadir=$tmp/" >/dev/null && ! compgen -G "$tmp/*/mariadb" >/dev/null; }

for signal in INT ABRT; do
  MOTEL_BENCH_SEGUNDOS=1 MOTEL_BENCH_N=1 "$build/bin/bench_ociosas" >"$tmp/out" 2>&1 &
  bench=$!
  wait_for "the benchmark's server did not start" serving
  pgrep -f -- "--datadir=$tmp/" >/dev/null || fail "no server runs"
  kill -"$signal" -- -$bench
  wait $bench 2>/dev/null || true
  wait_for "SIG$signal left the benchmark's server running" server_gone
done
echo PASS
