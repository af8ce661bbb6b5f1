#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are present. Sourced by ./play and ./test.
RICOCHET_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev libsqlite3-dev nlohmann-json3-dev zlib1g-dev libisal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei
)

ricochet_missing_packages() {
  local missing=()
  for p in "${RICOCHET_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

ricochet_ensure_packages() {
  local missing
  missing=$(ricochet_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: $missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 || return 1
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing >&2 || return 1
  else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}
