#!/usr/bin/env bash
# Installs what is missing, builds in Release into build/ and starts the editor.
# Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target mervok
exec build/mervok "$@"
