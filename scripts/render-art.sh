#!/usr/bin/env bash
# Renders the About box pictures (art/*.svg, which use text and need a full SVG renderer) into the
# PNG resources the program embeds. Run after editing art/; the PNGs are committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 1; }
for name in about_background about_logo; do
    rsvg-convert "$root/art/$name.svg" -o "$root/res/$name.png"
done
