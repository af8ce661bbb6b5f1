#!/usr/bin/env bash
# The browser build's libraries: Debian's emscripten, and SDL2, SDL2_ttf with FreeType, Box2D,
# SQLite and zlib built for WebAssembly from Debian's own source packages (Emscripten's ports
# download from elsewhere, which we cannot use). They are built once per machine into a cache
# folder outside the clone, keyed by their versions and our flags, so every clone and CI run
# on the machine shares them.
#
# Sourced by ./play --web and ./test; run directly (as root) to set a machine up:
#   scripts/web_deps.sh            prints the prefix the libraries are in
# ricochet_web_deps sets RICOCHET_WEB_PREFIX, or returns 1 after
# printing what to run.

RICOCHET_WEB_PACKAGES=(
  emscripten dpkg-dev cmake ninja-build make tcl python3
  nlohmann-json3-dev libfast-float-dev
  fonts-dejavu-core fonts-wqy-microhei python3-fonttools python3-pil
)
RICOCHET_WEB_SOURCES=(libsdl2 libsdl2-ttf freetype box2d sqlite3 zlib)
# Part of the key: changing these means building again.
RICOCHET_WEB_CFLAGS="-O2"
RICOCHET_WEB_RECIPE=4

# emcc runs its JavaScript tools with node and looks for acorn in Debian's node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

ricochet_web_cache_root() {
  if [ "$(id -u)" = 0 ]; then
    echo /var/cache/ricochet-web
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/ricochet-web"
  fi
}

_ricochet_web_missing() {
  local missing=() p
  for p in "${RICOCHET_WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

# Prints deb-src entries for the archives and suites the machine's apt sources name.
_ricochet_web_src_entries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS=""; ORS="\n\n" }
      /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done
}

_ricochet_web_src_list_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
}

_ricochet_web_have_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'
}

_ricochet_web_print_setup() {
  local missing=$1
  echo "The browser build needs Debian packages and source entries. As root, run:" >&2
  [ -n "$missing" ] && echo "  apt-get install -y $missing" >&2
  if ! _ricochet_web_have_src; then
    echo "  # deb-src entries beside the machine's deb entries:" >&2
    echo "  cat > /etc/apt/sources.list.d/ricochet-src.sources <<'EOF'" >&2
    _ricochet_web_src_entries | sed 's/^/  /' >&2
    echo "  EOF" >&2
    local l
    l=$(_ricochet_web_src_list_entries)
    [ -n "$l" ] && echo "  echo '$l' > /etc/apt/sources.list.d/ricochet-src.list" >&2
    echo "  apt-get update" >&2
  fi
  echo "then run scripts/web_deps.sh again (as any user)." >&2
}

_ricochet_web_setup_apt() {
  local missing
  missing=$(_ricochet_web_missing)
  if [ -z "$missing" ] && _ricochet_web_have_src; then return 0; fi
  if [ "$(id -u)" != 0 ]; then
    _ricochet_web_print_setup "$missing"
    return 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! _ricochet_web_have_src; then
    local entries
    entries=$(_ricochet_web_src_entries)
    [ -n "$entries" ] && printf '%s\n' "$entries" >/etc/apt/sources.list.d/ricochet-src.sources
    entries=$(_ricochet_web_src_list_entries)
    [ -n "$entries" ] && printf '%s\n' "$entries" >/etc/apt/sources.list.d/ricochet-src.list
    apt-get update -qq >&2 || return 1
  fi
  if [ -n "$missing" ]; then
    echo "Installing: $missing" >&2
    apt-get update -qq >&2 || return 1
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing >&2 || return 1
  fi
  _ricochet_web_have_src || { echo "web deps: apt has no source packages after adding deb-src" >&2; return 1; }
}

# The key: every source version, the compiler's version, our flags and this recipe.
_ricochet_web_key() {
  local s v parts=()
  for s in "${RICOCHET_WEB_SOURCES[@]}"; do
    v=$(apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
    parts+=("$s=$v")
  done
  parts+=("emcc=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null)")
  parts+=("flags=$RICOCHET_WEB_CFLAGS" "recipe=$RICOCHET_WEB_RECIPE")
  printf '%s\n' "${parts[@]}" | sha256sum | cut -c1-16
}

_ricochet_web_build_all() {
  local prefix=$1 work=$2
  local jobs=${RICOCHET_JOBS:-$(nproc)}
  [ "$jobs" -gt 6 ] && jobs=6
  set -ex
  mkdir -p "$work" "$prefix/include" "$prefix/lib"
  cd "$work"
  local s
  for s in "${RICOCHET_WEB_SOURCES[@]}"; do
    echo "== apt-get source $s" 
    apt-get source -qq "$s"
  done
  local flags="$RICOCHET_WEB_CFLAGS"
  local cm=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")
  local d

  echo "== zlib"
  d=$(find . -maxdepth 1 -type d -name 'zlib-*' | head -n 1)
  (cd "$d" && emcc $flags -c adler32.c crc32.c deflate.c inffast.c inflate.c inftrees.c trees.c zutil.c compress.c uncompr.c &&
    emar rcs "$prefix/lib/libz.a" ./*.o && cp zlib.h zconf.h "$prefix/include/")

  echo "== SDL2"
  d=$(find . -maxdepth 1 -type d -name 'libsdl2-2*' | head -n 1)
  "${cm[@]}" -S "$d" -B "$d/web" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  cmake --build "$d/web" -j "$jobs" && cmake --install "$d/web"

  echo "== FreeType"
  d=$(find . -maxdepth 1 -type d -name 'freetype-2*' | head -n 1)
  # Our zlib, not FreeType's own copy of it, which would clash with it at link time.
  "${cm[@]}" -S "$d" -B "$d/web" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$d/web" -j "$jobs" && cmake --install "$d/web"

  echo "== SDL2_ttf"
  d=$(find . -maxdepth 1 -type d -name 'libsdl2-ttf-*' | head -n 1)
  "${cm[@]}" -S "$d" -B "$d/web" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  cmake --build "$d/web" -j "$jobs" && cmake --install "$d/web"

  echo "== Box2D"
  d=$(find . -maxdepth 1 -type d -name 'box2d-*' | head -n 1)
  "${cm[@]}" -S "$d" -B "$d/web" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  cmake --build "$d/web" -j "$jobs" && cmake --install "$d/web"

  echo "== SQLite"
  # Debian's tree is the full source; its amalgamation is made by the native tools.
  d=$(find . -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
  (cd "$d" && mkdir -p amal && cd amal && ../configure -q >/dev/null && make -s sqlite3.c &&
    emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/")

  echo "== header-only libraries"
  cp -r /usr/include/nlohmann /usr/include/fast_float "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

# ricochet_web_deps: sets RICOCHET_WEB_PREFIX or returns 1.
ricochet_web_deps() {
  _ricochet_web_setup_apt || return 1
  local root key prefix
  root=$(ricochet_web_cache_root)
  key=$(_ricochet_web_key)
  prefix="$root/$key"
  RICOCHET_WEB_PREFIX=$prefix
  [ -f "$prefix/.done" ] && return 0
  mkdir -p "$root" || return 1
  # One build at a time per machine; a second caller waits and then finds it done.
  exec {lockfd}>"$root/.lock"
  flock "$lockfd"
  if [ ! -f "$prefix/.done" ]; then
    local work log start
    work=$(mktemp -d "$root/work.XXXXXX")
    log="$root/$key.log"
    start=$(date +%s)
    echo "Building the browser build's libraries once for this machine into $prefix (log: $log)..." >&2
    rm -rf "$prefix"
    # A process of its own, so that set -e holds inside it.
    if bash "${BASH_SOURCE[0]}" __build "$prefix" "$work" >"$log" 2>&1; then
      echo "$(($(date +%s) - start))" >"$prefix/.seconds"
      touch "$prefix/.done"
      rm -rf "$work"
      echo "  done in $(cat "$prefix/.seconds") s" >&2
    else
      tail -n 30 "$log" >&2
      echo "Building the browser libraries failed; the log is $log, the sources $work" >&2
      flock -u "$lockfd"
      return 1
    fi
  fi
  flock -u "$lockfd"
}

if [ "${BASH_SOURCE[0]}" = "$0" ] && [ "${1:-}" = __build ]; then
  set -euo pipefail
  _ricochet_web_build_all "$2" "$3"
elif [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  ricochet_web_deps || exit 1
  echo "$RICOCHET_WEB_PREFIX"
fi
