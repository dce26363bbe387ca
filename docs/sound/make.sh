#!/usr/bin/env bash
# The ride's sound as the game makes it: racing level 1 ridden by the autopilot, headless,
# recorded from the mixer; 28 s of it (the idle under the countdown, the pull-away through the
# gears, a jump and its landing, more gear changes) kept as Ogg Vorbis, with its spectrogram,
# full band and 0 to 2 kHz.
# Run from the repository after ./dev build; needs sox.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=docs/sound
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
./build/release/src/dirtline --headless --ride 0 1 --autoplay --record-audio "$tmp/ride.wav" >/dev/null 2>&1
sox "$tmp/ride.wav" "$tmp/excerpt.wav" trim 16 28
sox "$tmp/excerpt.wav" -C 3 "$out/ride.ogg"
sox "$tmp/excerpt.wav" -n remix 1 spectrogram -x 1400 -y 513 -z 90 \
  -t "racing level 1, 16-44 s of the ride" -o "$out/spectrogram.png"
sox "$tmp/excerpt.wav" -n remix 1 rate 4k spectrogram -x 1400 -y 385 -z 80 \
  -t "racing level 1, 16-44 s, 0-2 kHz" -o "$out/spectrogram-low.png"
sox "$tmp/excerpt.wav" -n stats 2>&1 | head -8
