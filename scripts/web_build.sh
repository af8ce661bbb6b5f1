#!/usr/bin/env bash
# Builds the browser version into build/web/site. Sourced by ./play --web and ./test.
# ricochet_web_build REPO LOG [TARGET]: status; needs ricochet_web_deps first
# (scripts/web_deps.sh). TARGET is ricochet_site unless named (bench_web_site: the bench pages).
ricochet_web_build() {
  local repo=$1 log=$2 target=${3:-ricochet_site}
  export RICOCHET_WEB_PREFIX
  # A clone moved to a machine with another cache key configures again.
  if [ -f "$repo/build/web/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$RICOCHET_WEB_PREFIX" "$repo/build/web/CMakeCache.txt"; then
    rm -rf "$repo/build/web"
  fi
  ricochet_build "$repo" web "$target" "$log"
}
