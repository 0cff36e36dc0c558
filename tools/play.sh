#!/usr/bin/env bash
# Plays the game: a window where there is a display, the headless tour where there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/sorvella "$@"
fi
echo "No display found: playing the headless tour instead."
exec build/bin/sorvella --headless "$@"
