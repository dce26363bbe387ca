#!/bin/sh
# Runs menu scripts one after another on one fresh player's data folder, the way a player starts
# the game again: run.sh DIRTLINE SCRIPT...
set -e
program=$1
shift
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in "$@"; do
  "$program" --headless --data-dir "$data" --script "$script"
done
