#!/usr/bin/env bash
# Cross-builds tempconv.exe for 64-bit Windows and runs the Windows-labelled
# tests under wine: installs the toolchain, cross-builds GMP once from Debian's
# source package into a cache that later runs reuse, builds build-win64/, then
# drives build-win64/tempconv.exe with the Linux-built end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

cache=${TEMPCONV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tempconv}
gmp_prefix=$cache/gmp-mingw
export TEMPCONV_GMP_PREFIX=$gmp_prefix

# 1. Packages: the cross compiler, wine, what GMP's configure needs, and the
#    host tools for the end-to-end tests.
packages=(g++-mingw-w64-x86-64-posix wine64 m4 dpkg-dev cmake pkg-config
          g++ libgmp-dev libgtest-dev libgmock-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# 2. GMP for x86_64-w64-mingw32, built once. The stamp names the source
#    version, so a cache built from another version is rebuilt; the install
#    goes to a temporary folder first so that an interrupted build leaves no
#    half-filled cache behind.
gmp_stamp=$gmp_prefix/.tempconv-stamp
gmp_version() { apt-cache showsrc gmp 2>/dev/null | sed -n 's/^Version: //p' | head -n1; }
if [[ ! -f $gmp_stamp || ! -f $gmp_prefix/lib/libgmpxx.a ]]; then
  # Source entries mirror the machine's own binary entries (same archive,
  # suites and keys), in a file of their own.
  src_list=/etc/apt/sources.list.d/tempconv-src.sources
  if [[ -z $(gmp_version) ]]; then
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ $f == "$src_list" ]] && continue
      sed -n 's/^Types:[[:space:]]*deb$/Types: deb-src/; /^#/d; p' "$f"
      echo
    done >"$src_list"
    if [[ -f /etc/apt/sources.list ]]; then
      sed -n 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/tempconv-src.list
    fi
    apt-get update
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source gmp)
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'gmp-*' | head -n1)
  # Debian's source drops the manual; configure still lists doc/Makefile.
  if [[ ! -f $src/doc/Makefile.in ]]; then
    mkdir -p "$src/doc"
    printf 'all install install-strip install-data install-exec uninstall check installcheck clean distclean mostlyclean maintainer-clean info dvi pdf ps html distdir:\n\t@:\n' >"$src/doc/Makefile.in"
  fi
  mkdir -p "$work/build"
  rm -rf "$gmp_prefix.tmp"
  (cd "$work/build" &&
    "$src/configure" --host=x86_64-w64-mingw32 --build="$(gcc -dumpmachine)" \
      --disable-shared --enable-static --enable-cxx --prefix="$gmp_prefix.tmp" \
      CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix >configure.log &&
    make -j "$jobs" >make.log && make install >install.log)
  # The .pc files name the temporary prefix; point them at the final one.
  sed -i "s|$gmp_prefix.tmp|$gmp_prefix|g" "$gmp_prefix.tmp"/lib/pkgconfig/*.pc
  gmp_version >"$gmp_prefix.tmp/.tempconv-stamp"
  rm -rf "$gmp_prefix"
  mkdir -p "$(dirname "$gmp_prefix")"
  mv "$gmp_prefix.tmp" "$gmp_prefix"
  rm -rf "$work"
  trap - EXIT
fi

# 3. The Windows build: tempconv.exe and the Windows checks.
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTEMPCONV_WERROR=ON -DTEMPCONV_TESTS=OFF -DTEMPCONV_BENCHMARKS=OFF
cmake --build build-win64 -j "$jobs"

# 4. A wine prefix of our own, made before any test runs so that its first-run
#    set-up (several seconds) never meets a test's time limit. No Mono or Gecko
#    installer is offered.
export WINEPREFIX=$root/build-win64/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree=;mshtml='
wine=$(command -v wine64 || true)
[[ -n $wine ]] || wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine)
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
[[ -f $WINEPREFIX/system.reg ]] || { echo "wine prefix could not be made" >&2; exit 1; }

# 5. The host build that drives tempconv.exe: the end-to-end tests again,
#    labelled e2e-wine, plus the Windows checks of build-win64.
cmake -S . -B build-win64/host -DCMAKE_BUILD_TYPE=Release -DTEMPCONV_WERROR=ON \
  -DTEMPCONV_BENCHMARKS=OFF -DTEMPCONV_WINE_EXE="$root/build-win64/tempconv.exe"
cmake --build build-win64/host -j "$jobs"
export TEMPCONV_E2E_WINE=$wine
status=0
ctest --test-dir build-win64 --output-on-failure -j "$jobs" || status=$?
ctest --test-dir build-win64/host --output-on-failure -j "$jobs" -L e2e-wine || status=$?
wineserver -k || true
exit "$status"
