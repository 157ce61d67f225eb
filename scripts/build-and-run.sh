#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/ui/gc_window ]; then
  exec build/release/ui/gc_window "$@"
fi
echo "The window is not built yet; the command-line program is build/release/cli/gc_cli."
