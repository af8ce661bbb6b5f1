#!/usr/bin/env bash
# A long headless autoplayer run from a fresh player through loop after loop, too long for
# ./test. Builds the play preset when needed, plays, writes every Nth frame, then sums the log
# up and fails when it holds an error line the game does not document.
#
#   scripts/soak.sh [--seed S] [--frames N] [--screen WxH] [--shot-every N] [--out DIR]
#
# Defaults: seed 1, 20000 frames, 1080x1920, a frame every 500, output in build/soak/<screen>.
# The output folder gets game.log, summary.txt and shots/. RICOCHET_JOBS limits the build's jobs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seed=1 frames=20000 screen=1080x1920 every=500 out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --shot-every) every=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "soak: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
out=${out:-"$repo/build/soak/$screen"}

source "$repo/scripts/deps.sh"
source "$repo/scripts/build.sh"
ricochet_ensure_packages || exit 1
ricochet_build_play "$repo" || exit 1

rm -rf "$out"
mkdir -p "$out/shots" "$out/data"
log="$out/game.log"
start=$(date +%s)
status=0
"$repo/build/play/ricochet" --headless --autoplay --mute --seed "$seed" --frames "$frames" --screen "$screen" \
  --shots "$out/shots" --shot-every "$every" --data-dir "$out/data" --log "$log" >/dev/null 2>&1 || status=$?
seconds=$(($(date +%s) - start))

count() { grep -c -- "$1" "$log" || true; }
errors=$(grep '^\[error\]' "$log" || true)
{
  echo "soak: seed $seed, $frames frames at $screen, exit code $status, ${seconds} s"
  echo "runs started:          $(count 'game state: \(Init\|Close\) -> Setup')"
  echo "whole loops (home):    $(count 'game state: .* -> Close')"
  echo "stages won:            $(count 'game state: Playing -> Next')"
  echo "losses:                $(count 'game state: Playing -> End')"
  echo "revives:               $(count 'game state: End -> Revive')"
  echo "give-ups:              $(count 'game state: End -> Settlement')"
  echo "settled at the sixth:  $(count 'game state: Playing -> Settlement')"
  echo "bonus videos:          $(count 'autoplayer: bonus video')"
  echo "gifts taken:           $(count 'autoplayer: takes the gift')"
  echo "last record:           $(grep 'coins banked, best stage' "$log" | tail -n 1 | sed 's/.*autoplayer: //')"
  echo "frames written:        $(find "$out/shots" -name '*.png' | wc -l)"
  echo "error lines:           $(count '^\[error\]')"
  echo "warning lines:         $(count '^\[warning\]')"
  { grep '^\[warning\]' "$log" || true; } | sort | uniq -c | sort -rn | head -n 10 | sed 's/^/  /'
  if [ -n "$errors" ]; then
    echo "error lines:"
    echo "$errors" | sort | uniq -c | sort -rn | head -n 20 | sed 's/^/  /'
  fi
} | tee "$out/summary.txt"
[ "$status" -eq 0 ] && [ -z "$errors" ]
