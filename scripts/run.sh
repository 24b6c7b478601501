#!/usr/bin/env bash
# Builds and starts trilkcad. On the first run the program lays down a default drive C: under
# its drives folder (TRILK_DRIVES, default ~/.local/share/TrilkCAD/drives).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target trilkcad
exec "$build/app/trilkcad" "$@"
