#!/usr/bin/env bash
# Builds one target of a preset, the whole output going to a log file, while the terminal shows
# one line of progress (a new line every tenth when the output is not a terminal). Sourced.

# ricochet_build REPO PRESET TARGET LOG: status of the build.
ricochet_build() {
  local repo=$1 preset=$2 target=$3 log=$4
  local jobs=${RICOCHET_JOBS:-$(nproc)}
  mkdir -p "$(dirname "$log")"
  if [ ! -f "$repo/build/$preset/build.ninja" ]; then
    echo "Setting up the build in $repo/build/$preset (once)..." >&2
  fi
  local status=0
  (
    cd "$repo" &&
      cmake --preset "$preset" >/dev/null &&
      cmake --build --preset "$preset" -j "$jobs" --target "$target"
  ) >"$log" 2>&1 &
  local pid=$!
  local first=""
  [ -e "$repo/build/$preset/$target" ] || first="; the first build takes a few minutes"
  _ricochet_progress "$log" "$target" "$pid" "$first"
  wait "$pid" || status=$?
  return "$status"
}

# Follows the log while the build runs and reports ninja's "[done/total]" counts.
_ricochet_progress() {
  local log=$1 target=$2 pid=$3 first=$4 shown=0 last_tenth=-1 line done total tenth
  local tty=0
  [ -t 2 ] && tty=1
  while kill -0 "$pid" 2>/dev/null; do
    line=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" 2>/dev/null | tail -n 1 || true)
    if [ -n "$line" ]; then
      done=${line#[}; done=${done%%/*}
      total=${line#*/}; total=${total%]}
    fi
    # The two-step check of the source folders comes before every build; it is not news.
    if [ -n "$line" ] && [ "$total" -gt 2 ]; then
      if [ "$shown" = 0 ]; then
        echo "Building $target$first (log: $log)" >&2
        shown=1
      fi
      if [ "$tty" = 1 ]; then
        printf '\r\033[K  %s/%s steps (%s%%)' "$done" "$total" "$((done * 100 / total))" >&2
      else
        tenth=$((done * 10 / total))
        if [ "$tenth" != "$last_tenth" ]; then
          echo "  $done/$total steps" >&2
          last_tenth=$tenth
        fi
      fi
    fi
    sleep 0.5
  done
  if [ "$shown" = 1 ] && [ "$tty" = 1 ]; then printf '\r\033[K' >&2; fi
  return 0
}

# ricochet_build_play REPO: the game's play build; on failure the log's end and where it is.
ricochet_build_play() {
  local repo=$1 log="$1/build/play-build.log"
  if ! ricochet_build "$repo" play ricochet "$log"; then
    tail -n 30 "$log" >&2
    echo "The build failed; the whole log is in $log" >&2
    return 1
  fi
}
