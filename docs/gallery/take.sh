#!/bin/sh
# Takes the gallery: one picture of every shipped level, drawn off-screen by the game itself
# while the autopilot rides. Each line: mode, level, and the seconds of riding into the level
# where it shows itself best (a jump, a ramp, the rain, the crowd at the finish). Run from the
# repository's root:
#   docs/gallery/take.sh [path/to/dirtline]
set -e
game=${1:-./build/release/src/dirtline}
dir=$(dirname "$0")
while read -r mode level seconds name; do
  script=$(mktemp)
  printf 'wait real %s\nscreenshot %s/%s.png\n' "$seconds" "$dir" "$name" >"$script"
  "$game" --headless --ride "$mode" "$level" --autoplay --script "$script" >/dev/null 2>&1 ||
    echo "$name: the game failed" >&2
  rm -f "$script"
  echo "$dir/$name.png"
done <<'LEVELS'
0 1 56 racing-1
0 2 40 racing-2
0 3 40 racing-3
0 4 40 racing-4
0 5 40 racing-5
1 1 33.5 mega-ramp-1
1 2 47.2 mega-ramp-2
1 3 39.8 mega-ramp-3
1 4 65.6 mega-ramp-4
1 5 41.2 mega-ramp-5
2 1 30 pro-1
LEVELS
