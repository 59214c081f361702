#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite. The exit status is the verdict.
# Without a display the tests run under a private Xvfb server (OpenGL through Mesa's llvmpipe).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
# Every fuzz target for a few seconds, as a smoke test (scripts/fuzz.sh 60 or longer is for a
# person); without clang it does nothing.
scripts/fuzz.sh 3
cd build
run=(ctest --output-on-failure --timeout 300 -j2)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
fi
exec "${run[@]}"
