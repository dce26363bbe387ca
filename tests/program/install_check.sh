#!/bin/sh
# The installed game on its own: installs the build to a fresh prefix, moves the installed tree
# elsewhere (so nothing can lean on where it was installed, nor on the source tree, which a
# program outside its build tree never reads), then runs it and validates its desktop files.
#   install_check.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
moved=$(mktemp -d)
trap 'rm -rf "$prefix" "$moved"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cp -a "$prefix/." "$moved/"
rm -rf "$prefix"
game="$moved/bin/dirtline"
"$game" --version
"$game" --headless --ride 0 1 --autoplay --verbose 2>"$moved/run.log"
grep -q "^dirtline: assets in $moved/share/dirtline$" "$moved/run.log" ||
  { echo "the installed game did not read its own assets:"; cat "$moved/run.log"; exit 1; }
desktop-file-validate "$moved/share/applications/org.dirtline.Dirtline.desktop"
appstreamcli validate --no-net "$moved/share/metainfo/org.dirtline.Dirtline.metainfo.xml"
for size in 48 64 128 256; do
  icon="$moved/share/icons/hicolor/${size}x${size}/apps/org.dirtline.Dirtline.png"
  width=$(od -An -tu4 --endian=big -j16 -N4 "$icon" | tr -d ' ')  # of the PNG header
  [ "$width" = "$size" ] || { echo "no $size px icon (found $width)"; exit 1; }
done
test -s "$moved/share/man/man6/dirtline.6"
for name in DejaVu SDL Bullet SQLite libepoxy GLM nlohmann stb CLI11; do
  grep -q "$name" "$moved/share/doc/dirtline/THIRD-PARTY-NOTICES" || { echo "no notice of $name"; exit 1; }
done
echo "installed game: ok"
