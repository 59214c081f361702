#!/usr/bin/env bash
# Builds the program in Release in a build folder of its own (build-package/) and writes the
# Debian package into OUTDIR: scripts/package.sh OUTDIR. Install it with
# apt-get install ./OUTDIR/mervok-visual-engine_*.deb, which pulls every dependency.
# JOBS sets how many compilers run at once (all cores by default).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "Usage: scripts/package.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOK_TESTS=OFF -DMERVOK_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build build-package --parallel "${JOBS:-$(nproc)}"
# CPack's working files stay in the build folder; only the package goes to OUTDIR.
(cd build-package && cpack -G DEB -B "$PWD/cpack" >/dev/null)
cp build-package/cpack/mervok-visual-engine_*.deb "$out/"
ls "$out"/mervok-visual-engine_*.deb
