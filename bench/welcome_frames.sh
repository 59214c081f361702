#!/bin/sh
# bench/welcome_frames.sh: the welcome demo's frame in a self-test, for two builds side by side.
# Each build runs a 10-frame and a 40-frame script of the demo; the difference of the two run
# times over 30 is its cost per frame, free of start-up and shader building. The runs alternate
# between the builds, so load from other processes falls on both alike.
# Usage: bench/welcome_frames.sh BEFORE_BINARY AFTER_BINARY [ROUNDS]   (needs xvfb-run)
set -eu
before=$1
after=$2
rounds=${3:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for n in 10 40; do
    printf '[\n {"click": "file"},\n {"frames": 2},\n {"click": "menu:Welcome demo"},\n {"frames": %d}\n]\n' "$n" >"$dir/frames$n.json"
done
run() {  # binary frames -> seconds
    start=$(date +%s.%N)
    xvfb-run -a -s "-screen 0 1920x1080x24" "$1" --selftest "$dir/out" --script "$dir/frames$2.json" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
for r in $(seq "$rounds"); do
    b10=$(run "$before" 10); a10=$(run "$after" 10); b40=$(run "$before" 40); a40=$(run "$after" 40)
    echo "round $r: before $(echo "scale=1; ($b40 - $b10) * 1000 / 30" | bc) ms/frame," \
         "after $(echo "scale=1; ($a40 - $a10) * 1000 / 30" | bc) ms/frame," \
         "ratio $(echo "scale=2; ($b40 - $b10) / ($a40 - $a10)" | bc)"
done
