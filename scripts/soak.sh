#!/usr/bin/env bash
# scripts/soak.sh: a show that never stops. Plays scripts/soak/show.zul.json (eight layers of
# generators, videos with sound, a picture, two output windows, MIDI links, OSC and Art-Net input)
# through the real editor with the self-test script scripts/soak/round.json round after round
# (columns fired, the crossfader and parameters moved, effects added and removed, undo and redo,
# MIDI messages, a save every round; the autosave once a minute), while OSC messages and Art-Net
# frames arrive from outside over the loopback interface.
#
#   scripts/soak.sh [--minutes N] [--sanitize address|thread] [--build DIR] [--out DIR]
#                   [--frame-limit-ms MS]
#
# --minutes     how long the show plays (default 10; fractions allowed, 0.5 is 30 s)
# --sanitize    build and run in build-asan (AddressSanitizer and UndefinedBehaviorSanitizer) or
#               build-tsan (ThreadSanitizer), with the suppressions of scripts/sanitizers/
# --build       a build folder that exists (its mervok is used as it is; nothing is built)
# --out         where the run writes (default BUILD/soak): soak.json, soak.svg, the program's
#               report and records, the sanitizers' reports
# --frame-limit-ms  the longest frame allowed outside a show being opened (default 1000, 5000
#               under a sanitizer)
#
# Every 30 s the program records its resident memory, its live OpenGL objects (textures,
# framebuffers, buffers, vertex arrays, programs), open files, threads and frame times. soak.json
# holds the figures and those records under "samples"; soak.svg plots them over time.
# Exit status 1 when the run fails: a sanitizer report, a crash or a failed step, a frame over the
# limit other than while a show loads, or growth after the warm-up: of the resident memory beyond
# max(16 MiB, 5 %), or of any object, file or thread count at all, over the highest figure seen
# during the warm-up. The warm-up is the first five minutes, or the first half of a run shorter
# than ten minutes, and lasts at least until a record made during the script's second round (the
# first round makes what later ones reuse). Exit status 2 for a command line that cannot be used.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

minutes=10 sanitize="" build="" out="" limit=""
usage() { sed -n '9,10p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
  --minutes) minutes=${2:-}; shift 2 || usage ;;
  --sanitize) sanitize=${2:-}; shift 2 || usage ;;
  --build) build=${2:-}; shift 2 || usage ;;
  --out) out=${2:-}; shift 2 || usage ;;
  --frame-limit-ms) limit=${2:-}; shift 2 || usage ;;
  *) usage ;;
  esac
done
[[ "$minutes" =~ ^[0-9]+(\.[0-9]+)?$ ]] && awk -v m="$minutes" 'BEGIN { exit !(m > 0) }' || {
  echo "--minutes needs a number above 0, such as 10" >&2; exit 2; }
case "$sanitize" in "" | address | thread) ;; *) echo "--sanitize is address or thread" >&2; exit 2 ;; esac
[ -z "$limit" ] || [[ "$limit" =~ ^[0-9]+$ ]] || { echo "--frame-limit-ms needs whole milliseconds" >&2; exit 2; }
[ -n "$limit" ] || limit=$([ -n "$sanitize" ] && echo 5000 || echo 1000)

if [ -z "$build" ]; then
  build="$root/build"
  [ "$sanitize" = address ] && build="$root/build-asan"
  [ "$sanitize" = thread ] && build="$root/build-tsan"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOK_SANITIZE="${sanitize:-OFF}" >/dev/null
  cmake --build "$build" --target mervok
fi
build=$(cd "$build" && pwd)
[ -x "$build/mervok" ] || { echo "No program at $build/mervok" >&2; exit 2; }
out=${out:-$build/soak}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/run" "$out/media" "$out/userdata" "$out/sanitizer" "$out/pulse" "$out/soak.json" "$out/soak.svg"
mkdir -p "$out/media" "$out/userdata" "$out/sanitizer"
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 + 0.5 }')

# The media: two videos with sound and pictures, and a picture.
ff() { ffmpeg -v error -y "$@"; }
ff -f lavfi -i "testsrc2=size=640x360:rate=30:duration=6" -f lavfi -i "sine=frequency=440:duration=6" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$out/media/soak-a.mp4"
ff -f lavfi -i "mandelbrot=size=480x270:rate=25" -f lavfi -i "sine=frequency=660:duration=4" -t 4 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$out/media/soak-b.mp4"
ff -f lavfi -i "smptehdbars=size=800x450" -frames:v 1 "$out/media/soak-picture.png"

# A port of its own for OSC, so that two soaks on one machine do not hear each other.
osc_port=$((9400 + $$ % 500))
sed -e "s|@MEDIA@|$out/media|g" -e "s|@OSCPORT@|$osc_port|g" "$root/scripts/soak/show.zul.json" >"$out/show.zul.json"

# Sanitizer settings: reports go to files in $out/sanitizer (any file there fails the run), with
# the suppressions for third-party libraries only.
if [ -n "$sanitize" ]; then
  . "$root/scripts/sanitizers/options.sh"
  sanitizer_options "$sanitize" "$out" "$out/sanitizer"
fi

# Sound goes to a private PulseAudio server with a null sink, never to a person's speakers.
pulse=""
if pulse=$("$root/tests/support/pulse_server.sh" start "$out/pulse" 2>/dev/null); then
  export PULSE_SERVER="$pulse"
else
  echo "soak: no PulseAudio server could be started; the videos play without sound" >&2
fi

senders=()
stop_senders() {
  for pid in "${senders[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$pulse" ] || "$root/tests/support/pulse_server.sh" stop "$out/pulse" >/dev/null 2>&1 || true
}
trap stop_senders EXIT

# What arrives from outside over the loopback interface: each packet made once into a file, so
# that one write sends it as one datagram.
mkdir -p "$out/packets"
osc_float() {  # an OSC message with one float argument: address, then the float's 4 bytes in hex
  local address=$1 hex=$2 pad
  pad=$((4 - ${#address} % 4))
  printf '%s' "$address"; printf '\x00%.0s' $(seq 1 $pad)
  printf ',f\x00\x00'
  printf "\\x${hex:0:2}\\x${hex:2:2}\\x${hex:4:2}\\x${hex:6:2}"
}
floats=(00000000 3e800000 3f000000 3f400000 3f800000)  # 0, 0.25, 0.5, 0.75, 1
for k in 0 1 2 3 4; do
  osc_float /mervok/xfade "${floats[$k]}" >"$out/packets/osc-xfade-$k"
  osc_float /mervok/param/L/2/opacity "${floats[$k]}" >"$out/packets/osc-opacity-$k"
  [ $k -lt 4 ] && osc_float /mervok/col/$k 3f800000 >"$out/packets/osc-col-$k"
done
# ArtDmx for universe 0, the console's channels: master full, the crossfader at one of eight
# places, eight layer faders, then a column (0 none, 1 to 4).
for x in 0 1 2 3 4 5 6 7; do
  for c in 0 1 2 3 4; do
    {
      printf 'Art-Net\x00\x00\x50\x00\x0e'  # ID, OpDmx (little-endian), protocol 14
      printf '\x01\x00\x00\x00'            # sequence, physical, SubUni, Net
      printf '\x02\x00'                    # 512 channels, high byte first
      printf "\\xff\\x$(printf '%02x' $((x * 36)))\\xb0\\xb0\\xb0\\xb0\\xb0\\xb0\\xb0\\xb0\\x0$c"
      printf '\x00%.0s' $(seq 1 501)
    } >"$out/packets/artnet-$x-$c"
  done
done

# OSC: the crossfader and a layer's opacity swept, a column fired every 5 s; 20 messages a second.
# Art-Net: 30 frames a second, the crossfader moving, each column held for 5 s in turn. Both to
# 127.0.0.1 only, and for no longer than the run.
(
  end=$((SECONDS + seconds + 120)) i=0
  while [ $SECONDS -lt $end ]; do
    cat "$out/packets/osc-xfade-$((i % 5))" >/dev/udp/127.0.0.1/$osc_port 2>/dev/null || true
    cat "$out/packets/osc-opacity-$(((i / 3) % 5))" >/dev/udp/127.0.0.1/$osc_port 2>/dev/null || true
    [ $((i % 100)) -ne 50 ] || cat "$out/packets/osc-col-$(((i / 100) % 4))" >/dev/udp/127.0.0.1/$osc_port 2>/dev/null || true
    i=$((i + 1))
    sleep 0.05
  done
) &
senders+=($!)
(
  end=$((SECONDS + seconds + 120)) i=0
  while [ $SECONDS -lt $end ]; do
    cat "$out/packets/artnet-$(((i / 4) % 8))-$(((i / 150) % 5))" >/dev/udp/127.0.0.1/6454 2>/dev/null || true
    i=$((i + 1))
    sleep 0.033
  done
) &
senders+=($!)

run=("$build/mervok" --selftest "$out/run" --script "$root/scripts/soak/round.json" --soak "$seconds"
  --userdata "$out/userdata" "$out/show.zul.json")
echo "soak: playing for $seconds s into $out"
status=0
# A run that does not end within a few minutes of its time hangs: it is stopped and fails.
if [ -z "${DISPLAY:-}" ]; then
  timeout -k 30 $((seconds + 300)) xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}" >"$out/program.log" 2>&1 || status=$?
else
  timeout -k 30 $((seconds + 300)) "${run[@]}" >"$out/program.log" 2>&1 || status=$?
fi
stop_senders
trap - EXIT

# The verdict and the figures: soak.json and soak.svg from the program's records.
failed_steps=missing
[ -f "$out/run/report.json" ] && failed_steps=$(grep -c '"ok": false' "$out/run/report.json" || true)
awk -v status="$status" -v seconds="$seconds" -v limit="$limit" -v sanitize="$sanitize" \
  -v reports="$(find "$out/sanitizer" -type f -size +0 | wc -l)" -v steps="$failed_steps" \
  -v svg="$out/soak.svg" -f "$root/scripts/soak/report.awk" "$out/run/soak-samples.jsonl" >"$out/soak.json" \
  || { cat "$out/soak.json" >&2; echo "soak: failed (see $out)" >&2; exit 1; }
cat "$out/soak.json" | sed -n '/"failures"/,/]/p'
echo "soak: passed ($out/soak.json, $out/soak.svg)"
