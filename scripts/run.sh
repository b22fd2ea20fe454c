#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZEL with the example model.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ZEL_BUILD_DIR:-$root/build}/zel" "$root/examples/motor_pump.zel" "$@"
