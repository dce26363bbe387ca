#!/bin/sh
# Takes the gallery's contact sheets: every shipped level ridden by the autopilot (no ads), one
# picture every 2 s from the moment the riding controls show to just past the finish, laid out
# eight to a row; then one sheet of the level cards' preview pictures the build drew. The riding time of each level
# comes from check-levels. Run from the repository's root after a build:
#   docs/gallery/sheets.sh [path/to/build/src]
set -e
bin=${1:-./build/release/src}
dir=$(dirname "$0")
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$bin/dirtline" check-levels | sed -n 's/^\([a-z_0-9]*\)\.json: .* | autopilot \([0-9.]*\) s$/\1 \2/p' |
  while read -r file seconds; do
    case $file in
      race_*) mode=0 name=racing-${file#race_} ;;
      mega_*) mode=1 name=mega-ramp-${file#mega_} ;;
      pro_*) mode=2 name=pro-${file#pro_} ;;
      *) continue ;;
    esac
    level=${file#*_}
    # The last of the countdown and the finish line add about 3 s to the riding time.
    count=$(awk -v s="$seconds" 'BEGIN { printf "%d", (s + 3) / 2 + 1 }')
    script="$frames/$name.script"
    printf 'wait active RideCanvas/Controls 120\n' >"$script"
    i=0
    while [ "$i" -lt "$count" ]; do
      printf 'wait real 2\nscreenshot %s/%s-%03d.png\n' "$frames" "$name" "$i" >>"$script"
      i=$((i + 1))
    done
    "$bin/dirtline" --headless --ads nofill --ride "$mode" "$level" --autoplay --script "$script" \
      >/dev/null 2>&1 || true
    "$bin/dirtline_sheet" 8 200 "$dir/$name-sheet.png" "$frames/$name"-*.png
    echo "$dir/$name-sheet.png ($count frames, $seconds s riding)"
  done
previews="$bin/../previews"
"$bin/dirtline_sheet" 4 480 "$dir/previews.png" "$previews"/racing-*.png "$previews"/mega-ramp-*.png \
  "$previews"/pro-*.png
echo "$dir/previews.png"
