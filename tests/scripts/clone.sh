# What the tests of scripts/run share about a clone laid out under $root: its
# private server, and waits that end on a condition, never on a time. Sourced
# after `fail` is defined; $said names a file whose text a failed wait shows.
db() { MOTEL_DB_DIR=$root/var/mariadb "$src/scripts/db" "$@"; }
server_up() { pgrep -f -- "--datadir=$root/var/mariadb/data" >/dev/null; }
# Waits up to two minutes for a condition; `pid`, when given, must keep running.
wait_for() {
  local what=$1 pid=$2
  shift 2
  for _ in $(seq 1 600); do
    "$@" && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "$what: the program ended${said:+: $(cat "$said")}"
    sleep 0.2
  done
  fail "$what"
}
free_port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
