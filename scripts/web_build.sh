#!/usr/bin/env bash
# Builds the browser version into build/web/site. Sourced by ./play --web and ./test.
# ricochet_web_build REPO LOG: status; needs ricochet_web_deps first (scripts/web_deps.sh).
ricochet_web_build() {
  local repo=$1 log=$2
  export RICOCHET_WEB_PREFIX
  # A clone moved to a machine with another cache key configures again.
  if [ -f "$repo/build/web/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$RICOCHET_WEB_PREFIX" "$repo/build/web/CMakeCache.txt"; then
    rm -rf "$repo/build/web"
  fi
  ricochet_build "$repo" web ricochet_site "$log"
}
