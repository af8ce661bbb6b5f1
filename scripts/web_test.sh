#!/usr/bin/env bash
# The browser tests (tests/web): builds the browser version, installs Debian's chromium and
# the pinned playwright-core, and plays the page in headless chromium. Sourced by ./test.
# ricochet_web_tests REPO: status; 0 after saying why when the toolchain cannot be had
# without root (a developer's machine), never skipped as root (CI).
RICOCHET_WEB_TEST_PACKAGES=(chromium nodejs npm)

ricochet_web_tests() {
  local repo=$1
  source "$repo/scripts/build.sh"
  source "$repo/scripts/web_deps.sh"
  source "$repo/scripts/web_build.sh"
  local missing=() p
  for p in "${RICOCHET_WEB_TEST_PACKAGES[@]}"; do
    # The machine's own node and npm do as well as Debian's.
    case $p in nodejs) command -v node >/dev/null && continue ;; npm) command -v npm >/dev/null && continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "$(id -u)" != 0 ]; then
    if [ ${#missing[@]} -gt 0 ] || [ -n "$(_ricochet_web_missing)" ] || ! _ricochet_web_have_src; then
      echo "Browser tests SKIPPED: the web toolchain is not installed and this is not root." >&2
      _ricochet_web_print_setup "$(_ricochet_web_missing) ${missing[*]}"
      return 0
    fi
  elif [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2 || return 1
  fi
  ricochet_web_deps || return 1
  local log="$repo/build/web-build.log"
  if ! ricochet_web_build "$repo" "$log"; then
    tail -n 30 "$log" >&2
    echo "The browser build failed; the whole log is in $log" >&2
    return 1
  fi
  if [ ! -d "$repo/tests/web/node_modules/playwright-core" ] ||
    [ "$repo/tests/web/package-lock.json" -nt "$repo/tests/web/node_modules/.package-lock.json" ]; then
    (cd "$repo/tests/web" && npm ci --no-audit --no-fund --loglevel=error) >&2 || return 1
  fi
  echo "Browser tests (headless chromium):" >&2
  (cd "$repo/tests/web" && node --test --test-reporter=spec play.test.mjs)
}
