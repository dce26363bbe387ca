#!/bin/sh
# Without a display and without --headless the game says so and stops (it does not run unseen
# on SDL's invisible video drivers). The test's timeout is the bound on how long that may take.
#   no_display.sh DIRTLINE
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
set +e
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
  "$1" --data-dir "$data" 2>&1 >/dev/null)
status=$?
set -e
echo "$said"
[ "$status" -ne 0 ] || { echo "exit status 0 without a display"; exit 1; }
echo "$said" | grep -q "no display" || { echo "no word of the missing display"; exit 1; }
