#!/usr/bin/env bash
# Builds the libraries the game stands on for WebAssembly, from Debian's own source packages, at the
# versions the desktop links: SDL2, SDL2_image (PNG through libpng and zlib), SDL2_mixer (MP3
# through dr_mp3, Ogg through stb_vorbis, WAVE: every sound format the asset generator writes but
# m4a, which the browser decodes), SDL2_ttf (over FreeType) and tinyxml2. Nothing comes from
# anywhere but apt.
#
# The built libraries are kept in $WEB_DIR/deps/<key>/prefix, the key naming every source version,
# so a cold build happens once per set of versions; each library's build takes its own timing line
# in $WEB_DIR/deps/<key>/timings.txt.
#
# usage: build-libs.sh WEB_DIR      prints the prefix on its last line
set -euo pipefail
web_dir="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs   # emcc's own JavaScript tools need Debian's node modules

# Source package -> the binary package whose installed version the desktop links.
packages=(
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "freetype libfreetype-dev"
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "tinyxml2 libtinyxml2-dev"
)

installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }
candidate_version() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -1; }

# The versions: the installed binary package's where its source is still offered, else the newest
# source Debian offers (a security update can replace a source before the machine is upgraded).
declare -A version
key_text=""
for entry in "${packages[@]}"; do
  read -r src bin <<<"$entry"
  v="$(installed_version "$bin")"
  if [ -z "$v" ] || ! apt-cache showsrc "$src" 2>/dev/null | grep -qx "Version: $v"; then
    v="$(candidate_version "$src")"
  fi
  if [ -z "$v" ]; then
    echo "build-libs: no source package $src (is the deb-src entry there? make web adds it)" >&2
    exit 1
  fi
  version[$src]="$v"
  key_text+="$src=$v "
done
key="$(printf '%s' "$key_text" | sha1sum | cut -c1-12)"
root="$web_dir/deps/$key"
prefix="$root/prefix"
mkdir -p "$root/src" "$root/build" "$prefix"
printf '%s\n' $key_text >"$root/versions.txt"
timings="$root/timings.txt"

# The common CMake line: emcc's toolchain, static libraries, our prefix searched first.
em_cmake() {
  local name="$1" srcdir="$2"
  shift 2
  emcmake cmake -S "$srcdir" -B "$root/build/$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="-O2" "$@" >"$root/build/$name.configure.log" 2>&1 ||
    { tail -30 "$root/build/$name.configure.log" >&2; return 1; }
  cmake --build "$root/build/$name" -j"$jobs" >"$root/build/$name.build.log" 2>&1 ||
    { tail -30 "$root/build/$name.build.log" >&2; return 1; }
  cmake --install "$root/build/$name" >>"$root/build/$name.build.log" 2>&1
}

fetch() {
  local src="$1" v="${version[$1]}"
  local dir
  dir="$(find "$root/src" -maxdepth 1 -mindepth 1 -type d -name "${src}-*" | head -1)"
  if [ -z "$dir" ]; then
    (cd "$root/src" && apt-get source -qq "$src=$v" >/dev/null 2>&1) ||
      { echo "build-libs: apt-get source $src=$v failed" >&2; return 1; }
    dir="$(find "$root/src" -maxdepth 1 -mindepth 1 -type d -name "${src}-*" | head -1)"
  fi
  echo "$dir"
}

build_one() {
  local src="$1" dir
  dir="$(fetch "$src")"
  case "$src" in
    zlib)
      # Debian's zlib source has no Windows files, which zlib's CMake list names: its own configure.
      rm -rf "$root/build/zlib" && cp -r "$dir" "$root/build/zlib"
      (cd "$root/build/zlib" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j"$jobs" libz.a && emmake make install) \
        >"$root/build/zlib.build.log" 2>&1 || { tail -30 "$root/build/zlib.build.log" >&2; return 1; } ;;
    libpng1.6)
      em_cmake libpng "$dir" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=m ;;
    freetype)
      # Over our zlib: its own copy inside would clash with it at link time.
      em_cmake freetype "$dir" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" ;;
    libsdl2)
      # No threads: the page runs the game on the browser's one thread (no shared memory needed).
      em_cmake sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF ;;
    libsdl2-image)
      em_cmake sdl2-image "$dir" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" ;;
    libsdl2-mixer)
      em_cmake sdl2-mixer "$dir" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" ;;
    libsdl2-ttf)
      em_cmake sdl2-ttf "$dir" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" ;;
    tinyxml2)
      em_cmake tinyxml2 "$dir" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF ;;
  esac
}

for entry in "${packages[@]}"; do
  read -r src _ <<<"$entry"
  stamp="$root/${src}.done"
  [ -f "$stamp" ] && continue
  start=$(date +%s.%N)
  echo "build-libs: $src ${version[$src]} for WebAssembly" >&2
  build_one "$src"
  secs=$(printf '%.1f' "$(echo "$(date +%s.%N) - $start" | bc)")
  echo "$src ${version[$src]} ${secs}s" >>"$timings"
  echo "build-libs: $src built in ${secs}s" >&2
  touch "$stamp"
done
echo "$prefix"
