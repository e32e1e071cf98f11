#!/usr/bin/env bash
# Builds the program and starts it on the demo data in data/ (created on the
# first run by nolvar-setup).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$ROOT"
BUILD=build
DATA="$ROOT/data"
BIN="$ROOT/$BUILD/bin"

scripts/install-deps
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only what is started here; the tests are built by ./test.sh.
cmake --build "$BUILD" -j2 --target KovisaNolvar nolvar-setup nolvar_installation

if [ ! -d "$DATA" ]; then
  "$BIN/nolvar-setup" --demo "$DATA"
elif [ ! -f "$BIN/Ayarlar/Db_Ayar.ini" ]; then
  # The demo data outlived a removed build folder: point the program at it.
  mkdir -p "$BIN/Ayarlar"
  printf '[DB_YOL]\r\nVeri Tabani Yol=%s\r\n' "$DATA" >"$BIN/Ayarlar/Db_Ayar.ini"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY is not set). Start the program on a virtual display with:" >&2
  echo "  xvfb-run -a $0" >&2
  exit 1
fi

exec "$BIN/KovisaNolvar" "$@"
