# What the tests of scripts/run share about a clone laid out under $root: its
# private server, and waits that end on a condition, never on a time. Sourced
# after `fail` is defined; $said names a file whose text a failed wait shows.
db() { MOTEL_DB_DIR=$root/var/mariadb "$src/scripts/db" "$@"; }
server_up() { pgrep -f -- "--datadir=$root/var/mariadb/data" >/dev/null; }
# A pause that starts no process (a machine under load pays for each one): a
# read that times out on a pipe that nobody writes.
exec {pause}<> <(:)
nap() { read -rt "$1" -u "$pause" || true; }
# Waits up to two minutes for a condition, looking ten times a second; `pid`,
# when given, must keep running.
wait_for() {
  local what=$1 pid=$2 i
  shift 2
  for ((i = 0; i < 1200; i++)); do
    "$@" && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "$what: the program ended${said:+: $(cat "$said")}"
    nap 0.1
  done
  fail "$what"
}
# File $1 holds the text $2; read without a process.
holds() {
  local lines
  [ -f "$1" ] && mapfile -t lines <"$1" && [[ "${lines[*]}" == *"$2"* ]]
}
free_port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
