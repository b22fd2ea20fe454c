#!/usr/bin/env bash
# Refreshes the translation template locale/zel.pot from every text in src/ that goes through
# _(), wxPLURAL, wxTRANSLATE or wxGetTranslation.
#   scripts/update-pot.sh               refresh locale/zel.pot
#   scripts/update-pot.sh --merge       also bring every locale/*.po up to date with it (new texts
#                                       appear untranslated, texts gone from the source are dropped);
#                                       then translate the new texts: the tests fail on any left out
#   scripts/update-pot.sh --output F    write the template to F instead (the tests use this)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

pot=locale/zel.pot
merge=false
case "${1:-}" in
    --merge) merge=true ;;
    --output) pot=${2:?--output needs a file name} ;;
    "") ;;
    *) echo "usage: $0 [--merge | --output FILE]" >&2; exit 2 ;;
esac

mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
if ! xgettext --language=C++ --from-code=UTF-8 \
    --keyword=_ --keyword=wxPLURAL:1,2 --keyword=wxTRANSLATE --keyword=wxGetTranslation \
    --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3 \
    --add-comments=TRANSLATORS: --package-name=ZEL --package-version=1.10.0 \
    --sort-by-file --output="$pot" "${sources[@]}" 2>"$err"; then
    cat "$err" >&2
    exit 1
fi
# The creation date alone would make every refresh a change.
sed -i '/^"POT-Creation-Date: /d' "$pot"

if $merge; then
    for po in locale/*.po; do
        msgmerge --quiet --no-fuzzy-matching --update --backup=none "$po" "$pot"
        msgattrib --no-obsolete --output-file="$po" "$po"
    done
fi
