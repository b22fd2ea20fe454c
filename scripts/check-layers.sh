#!/usr/bin/env bash
# Checks that the subsystems of src/zel stand in layers. A subsystem includes only itself and the
# subsystems below it, in the core and in the windows alike, and a core file (src/zel/<sub>/*)
# never includes a window header (src/zel/<sub>/gui/*). Prints every offending include and fails.
#
# Usage: scripts/check-layers.sh [source root]   (default: the src folder beside this script)
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"

# Bottom to top. A subsystem that does not exist yet keeps its place.
layers=(model display editing measurement animation shell)

declare -A rank_of
for i in "${!layers[@]}"; do
    rank_of[${layers[$i]}]=$i
done

if [[ ! -d "$root/zel" ]]; then
    echo "check-layers: no $root/zel" >&2
    exit 2
fi

status=0
while IFS= read -r file; do
    rel="${file#"$root"/}"              # zel/<sub>/...
    sub="${rel#zel/}"
    sub="${sub%%/*}"
    own="${rank_of[$sub]:--1}"
    if [[ "$own" == -1 ]]; then
        echo "check-layers: $rel: the subsystem '$sub' has no place in the layer list of $0" >&2
        status=1
        continue
    fi
    core=1
    [[ "$rel" == zel/"$sub"/gui/* ]] && core=0
    while IFS= read -r line; do
        number="${line%%:*}"
        [[ "$line" =~ include[[:space:]]*\"([^\"]*)\" ]] || continue
        inc="${BASH_REMATCH[1]}"
        [[ "$inc" == zel/* ]] || continue
        target="${inc#zel/}"
        target="${target%%/*}"
        rank="${rank_of[$target]:--1}"
        if [[ "$rank" == -1 ]]; then
            echo "check-layers: $rel:$number includes \"$inc\": '$target' is not a known subsystem" >&2
            status=1
        elif ((rank > own)); then
            echo "check-layers: $rel:$number includes \"$inc\": '$sub' may not include '$target', which stands above it (${layers[*]})" >&2
            status=1
        elif ((core)) && [[ "$inc" == zel/*/gui/* ]]; then
            echo "check-layers: $rel:$number includes \"$inc\": a core file may not include a window header" >&2
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$root/zel" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((status == 0)); then
    echo "check-layers: every include of $root/zel keeps to the layers (${layers[*]})"
fi
exit "$status"
