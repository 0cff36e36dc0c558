#!/usr/bin/env bash
# make web: the browser bundle in build-web/site (see docs/web.md). Installs what is missing, builds
# the libraries from Debian's sources once per set of versions (build-libs.sh), generates the assets
# (the desktop build's generator, into build/assets), builds the game with Emscripten and lays out
# the page. Each step says how long it took.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
web_dir="${WEB_DIR:-$root/build-web}"
export NODE_PATH=/usr/share/nodejs   # emcc's own JavaScript tools need Debian's node modules
step() {
  local what="$1"
  shift
  local start=$SECONDS
  "$@"
  echo "web: $what took $((SECONDS - start)) s" >&2
}
step "installing" bash tools/web/install.sh
prefix="$(JOBS=$jobs bash tools/web/build-libs.sh "$web_dir" | tail -1)"
step "generating the assets" bash -c "cmake --preset release >/dev/null && cmake --build build --target assets -j$jobs"
mkdir -p "$web_dir/include"
ln -sfn /usr/include/nlohmann "$web_dir/include/nlohmann"
jdk="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
configure() {
  emcmake cmake -S hosts/web -B "$web_dir/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSORVELLA_WEB_PREFIX="$prefix" -DSORVELLA_JNI_INCLUDE="$jdk/include" \
    -DSORVELLA_NLOHMANN_INCLUDE="$web_dir/include" ${SORVELLA_WEB_CMAKE_ARGS:-} >/dev/null
}
step "configuring the game" configure
step "building the game" cmake --build "$web_dir/game" -j"$jobs"
step "laying out the page" /usr/bin/python3 tools/web/package.py --assets build/assets --game "$web_dir/game" \
  --page hosts/web/page --stage "$web_dir/stage/assets" --out "$web_dir/site"
echo "web: the bundle is in $web_dir/site (make web-serve: http://127.0.0.1:8080)"
