#!/usr/bin/env bash
# Configures and builds everything into build/ (or $ZEL_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
type=${ZEL_BUILD_TYPE:-RelWithDebInfo}
# Warnings are errors here and in CI (ZEL_WERROR=OFF in the environment turns that off).
extra=(-DZEL_WERROR="${ZEL_WERROR:-ON}")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" "$@"
cmake --build "$build"
