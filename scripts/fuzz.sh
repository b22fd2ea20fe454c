#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, ASan and UBSan, and runs one.
#   scripts/fuzz.sh model_file_fuzz [seconds]
# Seeds: fuzz/corpus/<harness>/, and the tests' data folder of the format the harness reads.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
harness=${1:?usage: fuzz.sh HARNESS [SECONDS]}
seconds=${2:-60}
"$root/scripts/install-deps.sh"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DZEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "$harness"
corpus="$build/corpus/$harness"
mkdir -p "$corpus"
declare -A testData=([model_file_fuzz]=tests/model/data [model_file_diff_fuzz]=tests/model/data)
seeds=()
[ -d "$root/fuzz/corpus/$harness" ] && seeds+=("$root/fuzz/corpus/$harness")
[ -n "${testData[$harness]:-}" ] && seeds+=("$root/${testData[$harness]}")
"$build/fuzz/$harness" -max_total_time="$seconds" -rss_limit_mb=4096 "$corpus" "${seeds[@]}"
