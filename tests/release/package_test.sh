#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build, unpacked into a scratch root
# (dpkg -x: the test machine's own packages are left alone), and the installed executable plays the
# headless tour from there, reading the installed assets. Then the package's own checks: its declared
# dependencies, lintian (no error), the desktop entry and the AppStream metainfo.
#   package_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch/pkg" "$scratch/root" "$scratch/data" "$scratch/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

# CPack into a folder of the test's own (the build's package folder is not touched).
(cd "$build" && cpack -G DEB -B "$scratch/pkg" > "$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
deb="$(ls "$scratch"/pkg/*.deb | head -n1)"
[ -f "$deb" ] || fail "no .deb made"
echo "package: $deb"

# Declared dependencies: the libraries it links, found by dpkg-shlibdeps, and the GL driver.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libcurl4 libc6 libegl-mesa0 libavformat59; do
  grep -q "$lib" <<<"$depends" || fail "Depends has no $lib"
done
# Build-only tools are not among them.
for tool in python3 sox espeak-ng ffmpeg; do
  grep -qE "(^|[ ,])$tool([ ,(]|$)" <<<"$depends" && fail "Depends names the build-only $tool"
done

# The files where a Linux desktop looks for them.
dpkg-deb -c "$deb" > "$scratch/contents.txt"
for f in ./usr/games/sorvella ./usr/share/sorvella/manifest.json \
         ./usr/share/applications/com.sorvella.Sorvella.desktop \
         ./usr/share/metainfo/com.sorvella.Sorvella.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/com.sorvella.Sorvella.png \
         ./usr/share/icons/hicolor/256x256/apps/com.sorvella.Sorvella.png \
         ./usr/share/doc/sorvella/copyright; do
  grep -q " $f\$" "$scratch/contents.txt" || fail "the package has no $f"
done
grep -q "/usr/share/sorvella/review" "$scratch/contents.txt" && fail "the generator's review sheets are packaged"

dpkg -x "$deb" "$scratch/root"
exe="$scratch/root/usr/games/sorvella"
version="$("$exe" --version)" || fail "--version"
[ "$version" = "sorvella $(dpkg-deb -f "$deb" Version)" ] || fail "--version says \"$version\""
"$exe" --help | grep -q -- "--tour-dir" || fail "--help"
# The installed executable must read the installed assets, not the build's: take the title's
# background out of the installed copy and the tour must say it could not be loaded. (No pixel of
# the tour is looked into: it draws at a small size, a sixteenth of the full size's pixels.)
rm "$scratch/root/usr/share/sorvella/main_bg01.png"
HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" SDL_AUDIODRIVER=dummy \
  "$exe" --headless --size 256x192 --data-dir "$scratch/data" --tour-dir "$scratch/tour" --events "$scratch/events.txt" \
  > "$scratch/tour.out" 2> "$scratch/tour.err" || { cat "$scratch/tour.err"; fail "the installed tour failed"; }
grep -q "main_bg01.png" "$scratch/events.txt" || fail "the installed game did not read its installed assets"
shots=0
for png in "$scratch"/tour/*.png; do
  pngcheck -q "$png" > /dev/null || fail "bad screenshot $png"
  shots=$((shots + 1))
done
[ "$shots" -ge 6 ] || fail "the tour wrote $shots screenshots"
grep -q "scene Princess_Phase3" "$scratch/events.txt" || fail "the tour did not reach the beach spa"
grep -q "scene DancePartyView" "$scratch/events.txt" || fail "the tour did not reach the party"
[ -z "$(ls -A "$scratch/home")" ] || fail "the tour wrote into its home folder: $(ls -A "$scratch/home")"
echo "tour: $shots screenshots"

if command -v lintian > /dev/null; then
  # Errors fail; warnings and notes are shown.
  lintian --no-tag-display-limit "$deb" > "$scratch/lintian.txt" 2>&1 || true
  cat "$scratch/lintian.txt"
  grep -q "^E: " "$scratch/lintian.txt" && fail "lintian found errors"
fi
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/com.sorvella.Sorvella.desktop" || fail "desktop entry"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/com.sorvella.Sorvella.metainfo.xml" || fail "metainfo"
fi
echo "package test passed"
