#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for SECONDS (default 60) on a
# corpus that starts from the test fixtures and grows in build-fuzz/corpus/. The exit status is 1
# when a target found a crash, a hang, a sanitizer report or a broken round trip (the input is
# kept as build-fuzz/findings/<target>/crash-...), 0 otherwise. Without clang it says so and
# does nothing. Needs the main build (./test.sh or cmake -S . -B build) for the rest of the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "Usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ]; then
  echo "fuzz.sh: clang is not installed, no fuzzing" >&2
  exit 0
fi
root=$(pwd)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target mervok_lib imgui >/dev/null
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$clang" \
  -DMERVOK_BUILD_DIR="$root/build" "${launcher[@]}" >/dev/null
cmake --build build-fuzz >/dev/null

# target: seed files (from the fixtures of the tests and fuzz/seeds)
declare -A seeds=(
  [show_read]="tests/files/fixtures/*.zul.json tests/files/hostile/nul_then_garbage.zul.json tests/files/hostile/trailing_garbage.zul.json tests/files/hostile/chain_1000.zul.json"
  [mapping_file]="tests/files/fixtures/venue.zulmap"
  [mapper_import]="tests/files/fixtures/mapper_five.json tests/files/fixtures/mapper_show.json"
  [artnet_packet]="fuzz/seeds/artnet_packet/*"
  [midi]="fuzz/seeds/midi/*"
  [picture_read]="fuzz/seeds/picture_read/*"
  [video_open]="fuzz/seeds/video_open/*"
)
failed=0
for target in show_read mapping_file mapper_import artnet_packet midi picture_read video_open; do
  corpus=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  # shellcheck disable=SC2086
  cp -n ${seeds[$target]} "$corpus"/
  log=build-fuzz/$target.log
  inputs=("$corpus")
  # The video opener hands mutated files to FFmpeg's own demuxers and decoders, which are not
  # instrumented: a few of its runs have ended in a heap-metadata report on the decode thread that
  # the saved input never reproduced (followed in the issue tracker). The smoke run replays its
  # seeds only; a person's run (60 s or more) mutates as the others do.
  if [ "$target" = video_open ] && [ "$seconds" -lt 60 ]; then
    # shellcheck disable=SC2206
    inputs=(${seeds[$target]} -runs=0)
  fi
  if build-fuzz/fuzz_$target "${inputs[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} runs in ${seconds} s, no finding"
  else
    echo "fuzz $target: FINDING, see $log and $findings/" >&2
    grep -m5 -E "ERROR|SUMMARY|deadly signal|Test unit written" "$log" >&2 || true
    failed=1
  fi
done
exit $failed
