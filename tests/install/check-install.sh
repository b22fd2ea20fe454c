#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR) and checks what a Linux desktop and a
# packager expect to find there; then builds the Debian package and checks its contents and
# dependencies.
#   check-install.sh BUILD_DIR PREFIX SYSCONFDIR
set -euo pipefail
build=$1
prefix=$2
sysconfdir=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR="$stage/root" cmake --install "$build" >/dev/null
root="$stage/root$prefix"
id=cz.korvo.zel
for f in bin/zel bin/zel-tool \
         share/applications/$id.desktop \
         share/mime/packages/$id.xml \
         share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$root/$f" ] || fail "$prefix/$f is not installed"
done
[ -x "$root/bin/zel" ] || fail "zel is not executable"
[ -e "$stage/root$sysconfdir/zel.def" ] || fail "$sysconfdir/zel.def is not installed"
if command -v rsvg-convert >/dev/null; then
  for side in 16 24 32 48 64 128 256; do
    png="$root/share/icons/hicolor/${side}x$side/apps/$id.png"
    [ -e "$png" ] || { fail "no ${side}x$side icon"; continue; }
    file "$png" | grep -q "$side x $side" || fail "the ${side}x$side icon has another size: $(file -b "$png")"
  done
fi

# The pieces name each other: the entry starts the installed program with the files, shows the
# installed icon and opens the type the MIME file defines; the metainfo launches the entry.
desktop="$root/share/applications/$id.desktop"
grep -qx 'Exec=zel %F' "$desktop" || fail "the desktop entry does not start zel with the files"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -qx 'MimeType=application/x-zel;' "$desktop" || fail "the desktop entry does not open models"
grep -q '<mime-type type="application/x-zel">' "$root/share/mime/packages/$id.xml" || fail "no application/x-zel type"
grep -q '<glob pattern="\*.zel"/>' "$root/share/mime/packages/$id.xml" || fail "the type does not match *.zel"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch the desktop entry"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null || fail "appstreamcli validate"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$root/share/mime/packages/$id.xml" || fail "the MIME file is not well-formed XML"
fi
if command -v update-mime-database >/dev/null; then
  cp -r "$root/share/mime" "$stage/mime"
  update-mime-database "$stage/mime" >/dev/null 2>&1 || fail "update-mime-database"
  grep -q 'application/x-zel' "$stage/mime/globs2" || fail "the MIME database does not know *.zel"
fi

# The installed programs run and tell their version, without a display.
[ "$(env -u DISPLAY "$root/bin/zel" --version)" = "zel 1.10.0" ] || fail "zel --version"
[ "$(env -u DISPLAY "$root/bin/zel-tool" --version)" = "zel-tool 1.10.0" ] || fail "zel-tool --version"

# The Debian package: the same files, and the libraries it needs declared.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$stage" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$stage/deb" >/dev/null) || fail "cpack -G DEB"
  deb=$(ls "$stage"/deb/*.deb 2>/dev/null | head -1)
  if [ -n "$deb" ]; then
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libwx libjsoncpp libcairo2 libc6; do
      echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib: $depends"
    done
    contents=$(dpkg-deb -c "$deb")
    for f in "$prefix/bin/zel" "$prefix/share/applications/$id.desktop" "$sysconfdir/zel.def"; do
      echo "$contents" | grep -q " \.$f\$" || fail "the package lacks $f"
    done
    dpkg-deb -e "$deb" "$stage/control"
    grep -qx "$sysconfdir/zel.def" "$stage/control/conffiles" || fail "zel.def is not a configuration file of the package"
  else
    fail "no package was built"
  fi
fi

[ "$failures" -eq 0 ] && echo "installation complete and valid"
exit $((failures > 0))
