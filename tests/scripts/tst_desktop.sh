#!/usr/bin/env bash
# The desktop entries that `cmake --install` puts beside the programs.
set -euo pipefail
build=${MOTEL_BUILD_DIR:?}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build" --component desktop --prefix "$tmp" >/dev/null
check() { # program, name, comment
  local f="$tmp/share/applications/$1.desktop"
  [ -f "$f" ] || fail "$1.desktop not installed"
  grep -qx '\[Desktop Entry\]' "$f" && grep -qx 'Type=Application' "$f" || fail "$1.desktop is no application entry"
  grep -qxF "Name=$2" "$f" || fail "$1.desktop: name"
  grep -qxF "Comment=$3" "$f" || fail "$1.desktop: comment"
  grep -qxF "Exec=$1" "$f" || fail "$1.desktop: command"
  [ -x "$build/bin/$1" ] || fail "no program $1"
}
check operacao "Operação" "Controle de Motéis - Vormalek Reviruvi Dezodovadira"
check administracao "Administração" "Controle de Motéis - Vormalek Reviruvi Dezodovadira"
check conta "Conta" "Controle de motéis - Vormalek Reviruvi Dezodovadira"
check impressora "QZT" "QZT - Vormalek Reviruvi Dezodovadira"
echo PASS
