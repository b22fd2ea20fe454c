#!/usr/bin/env bash
# Start-up time of zel with the example model until its first canvas paint, against the smallest
# toolkit program that shows one frame (bench/gui/minimal_frame_main.cpp), both on one Xvfb. Each
# program reports its first paint on standard output (zel does so, and then ends, when
# ZEL_EXIT_AFTER_FIRST_PAINT is set); the time from its start to that report is measured.
#   scripts/startup-time.sh [RUNS]      (default 10; needs the build in build/ or $ZEL_BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
runs=${1:-10}
cmake --build "$build" --target zel zel_minimal_frame >/dev/null

if [ -z "${ZEL_STARTUP_INNER:-}" ]; then
  exec env ZEL_STARTUP_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config

# Milliseconds from starting a program until it reports its first paint on standard output (the
# line "painted"); the time it then takes to end is not counted.
paint_ms() {
  local start painted
  start=$(date +%s%N)
  painted=$("$@" 2>/dev/null | { IFS= read -r line && [ "$line" = painted ] && date +%s%N; cat >/dev/null; })
  if [ -z "$painted" ]; then
    echo "startup-time: $* reported no paint" >&2
    exit 1
  fi
  echo $(((painted - start) / 1000000))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

export ZEL_EXIT_AFTER_FIRST_PAINT=1
# One run of each first, so that both start from the page cache.
paint_ms "$build/bench/zel_minimal_frame" >/dev/null
paint_ms "$build/zel" "$root/examples/motor_pump.zel" >/dev/null
minimal=()
zel=()
for _ in $(seq "$runs"); do
  minimal+=("$(paint_ms "$build/bench/zel_minimal_frame")")
  zel+=("$(paint_ms "$build/zel" "$root/examples/motor_pump.zel")")
done
m=$(printf '%s\n' "${minimal[@]}" | median)
z=$(printf '%s\n' "${zel[@]}" | median)
echo "minimal toolkit frame: median ${m} ms of ${runs} runs (${minimal[*]})"
echo "zel with the example model: median ${z} ms of ${runs} runs (${zel[*]})"
awk -v z="$z" -v m="$m" 'BEGIN { printf "ratio: %.2f (at most 1.5)\n", z / m }'
