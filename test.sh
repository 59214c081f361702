#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite. The exit status is the verdict.
# Without a display the tests run under a private Xvfb server (OpenGL through Mesa's llvmpipe).
#   ./test.sh                     the release build in build/, with the fuzz targets' smoke test
#   ./test.sh --sanitize KIND     KIND address (AddressSanitizer and UndefinedBehaviorSanitizer) or
#                                 thread (ThreadSanitizer): everything built in build-asan or
#                                 build-tsan and the suite run there, any report failing its test;
#                                 suppressions for third-party libraries in scripts/sanitizers/
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
sanitize=""
if [ $# -gt 0 ]; then
  if [ "$1" != --sanitize ] || [ $# -ne 2 ] || { [ "$2" != address ] && [ "$2" != thread ]; }; then
    echo "usage: ./test.sh [--sanitize address|thread]" >&2
    exit 2
  fi
  sanitize=$2
fi
scripts/install-deps.sh
if [ -n "$sanitize" ]; then
  build=build-asan
  [ "$sanitize" = thread ] && build=build-tsan
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOK_SANITIZE="$sanitize" >/dev/null
  cmake --build "$build"
  . scripts/sanitizers/options.sh
  sanitizer_options "$sanitize" "$PWD/$build"
  cd "$build"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build
  # Every fuzz target for a few seconds, as a smoke test (scripts/fuzz.sh 60 or longer is for a
  # person); without clang it does nothing.
  scripts/fuzz.sh 3
  cd build
fi
run=(ctest --output-on-failure --timeout 300 -j2)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
fi
exec "${run[@]}"
