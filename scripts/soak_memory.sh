#!/usr/bin/env bash
# A long headless autoplayer run that samples the game's resident memory as it plays, to
# show that nothing grows with the length of a session. Too long for ./test.
#
#   scripts/soak_memory.sh [--frames N] [--seed S] [--every SECONDS] [--cpu CORE] [--out DIR]
#
# Defaults: 20,000,000 frames, seed 1, a sample every 10 s, no pinning, output in
# build/soak_memory. The output folder gets game.log, rss.csv (seconds, kB) and summary.txt:
# RSS at the first sample (before start-up), the second (after it) and the last, the largest,
# and the slope over the second half of the run in kB per million frames.
# Builds the play preset when needed; RICOCHET_JOBS limits the build's jobs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
frames=20000000 seed=1 every=10 cpu="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "soak_memory: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
out=${out:-"$repo/build/soak_memory"}

source "$repo/scripts/deps.sh"
source "$repo/scripts/build.sh"
ricochet_ensure_packages || exit 1
ricochet_build_play "$repo" || exit 1

rm -rf "$out"
mkdir -p "$out/data"
pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")
start=$(date +%s)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${pin[@]}" "$repo/build/play/ricochet" --headless --autoplay --mute \
  --seed "$seed" --frames "$frames" --data-dir "$out/data" --log "$out/game.log" >/dev/null 2>&1 &
pid=$!
echo "seconds,rss_kb" >"$out/rss.csv"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(($(date +%s) - start)),$rss" >>"$out/rss.csv"
  sleep "$every"
done
status=0
wait "$pid" || status=$?
seconds=$(($(date +%s) - start))

awk -F, -v frames="$frames" -v seconds="$seconds" -v status="$status" -v seed="$seed" '
  BEGIN { n = 0; max = 0 }
  NR > 1 { t[n] = $1; r[n] = $2; n++; if ($2 > max) max = $2 }
  END {
    printf "soak_memory: seed %s, %s frames, exit code %s, %s s, %d samples\n", seed, frames, status, seconds, n
    if (n == 0) exit
    printf "RSS first sample:  %d kB (at %d s)\n", r[0], t[0]
    if (n > 1) printf "RSS after start-up: %d kB (at %d s)\n", r[1], t[1]
    printf "RSS last sample:   %d kB\n", r[n - 1]
    printf "RSS largest:       %d kB\n", max
    # Least squares over the second half, in kB per million frames at the run'"'"'s mean pace.
    h = int(n / 2); m = 0; sx = sy = sxx = sxy = 0
    for (i = h; i < n; i++) { sx += t[i]; sy += r[i]; sxx += t[i] * t[i]; sxy += t[i] * r[i]; m++ }
    d = m * sxx - sx * sx
    if (m > 1 && d > 0 && seconds > 0) {
      slope = (m * sxy - sx * sy) / d
      printf "RSS slope (second half): %.1f kB per million frames\n", slope * seconds / (frames / 1e6)
    }
  }' "$out/rss.csv" | tee "$out/summary.txt"
errors=$(grep -c '^\[error\]' "$out/game.log" || true)
echo "error lines:       $errors" | tee -a "$out/summary.txt"
exit "$status"
