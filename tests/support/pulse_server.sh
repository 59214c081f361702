#!/usr/bin/env bash
# tests/support/pulse_server.sh: starts a private PulseAudio server for the sound tests.
#   pulse_server.sh start DIR   start a server whose runtime folder is DIR (made if missing), with a
#                               null sink "zul_sink" (the default output; its monitor is the system
#                               sound) and a source "zul_mic" remapped from that monitor, standing in
#                               for a microphone; waits until it answers and prints the value for
#                               PULSE_SERVER ("unix:DIR/pulse/native"). Exit status 1 when it fails.
#   pulse_server.sh stop DIR    stops the server of DIR.
# Nothing here touches a user's own sound server: DIR is private and autospawn is off.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: pulse_server.sh start|stop DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
export XDG_RUNTIME_DIR="$dir"
export PULSE_RUNTIME_PATH="$dir/pulse"
export HOME="$dir"                     # the server keeps its cookie and state under HOME
export PULSE_SERVER="unix:$dir/pulse/native"
case "$cmd" in
start)
  command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 1; }
  mkdir -p "$dir/pulse"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit=no --use-pid-file=yes \
    --system=no --disable-shm=yes \
    -L "module-native-protocol-unix socket=$dir/pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=zul_sink" \
    -L "module-remap-source source_name=zul_mic master=zul_sink.monitor source_properties=device.description=Test-microphone" \
    -L "module-always-sink" \
    >"$dir/pulse.log" 2>&1 &
  echo $! >"$dir/pulse.pid"
  for _ in $(seq 1 100); do
    if pactl info >/dev/null 2>&1; then
      pactl set-default-sink zul_sink >/dev/null 2>&1 || true
      pactl set-default-source zul_mic >/dev/null 2>&1 || true
      echo "$PULSE_SERVER"
      exit 0
    fi
    kill -0 "$(cat "$dir/pulse.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "the test sound server did not start; see $dir/pulse.log" >&2
  exit 1
  ;;
stop)
  if [ -f "$dir/pulse.pid" ]; then
    pid=$(cat "$dir/pulse.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi  # only a server that would not end
    rm -f "$dir/pulse.pid"
  fi
  ;;
*)
  echo "usage: pulse_server.sh start|stop DIR" >&2
  exit 2
  ;;
esac
