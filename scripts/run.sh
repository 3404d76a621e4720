#!/usr/bin/env bash
# Installs missing packages, configures, builds and starts the application.
# Without a display it runs under a virtual X server and saves a screen shot 4 s after start;
# without a working audio output it plays to SDL's dummy driver. Ctrl-C shuts down normally.
# Usage: scripts/run.sh [application arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

app=build/src/app/orvanta
shot=build/orvanta-screenshot.png

if [ "${1:-}" = "--under-xvfb" ]; then
  # Started again by this script inside xvfb-run: the application, and the screen shot beside it.
  shift
  export QT_QPA_PLATFORM=xcb
  "$app" "$@" &
  pid=$!
  # Ctrl-C is handed to the application (a background job here); this shell waits for its exit.
  trap 'kill -INT "$pid" 2> /dev/null' INT
  trap 'kill -TERM "$pid" 2> /dev/null' TERM
  build/tools/orvanta_screenshot 4:"$shot" > /dev/null && echo "Screen shot (4 s after start): $shot" >&2 &
  status=0
  while kill -0 "$pid" 2>/dev/null; do
    wait "$pid" && status=0 || status=$?
  done
  exit "$status"
fi

bash scripts/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

if [ ! -x "$app" ]; then
  echo "The application window is not part of this build yet: the core libraries, tools and tests are." >&2
  echo "See README.md, 'What the system does not do yet'." >&2
  exit 1
fi

if ! build/tools/orvanta_audio_probe 2> /dev/null; then
  echo "SDL's default audio output does not open here: using SDL_AUDIODRIVER=dummy (no sound)." >&2
  export SDL_AUDIODRIVER=dummy
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Neither DISPLAY nor WAYLAND_DISPLAY is set: running under xvfb-run (1440x900)." >&2
  exec xvfb-run -a -s "-screen 0 1440x900x24" "$0" --under-xvfb "$@"
fi
exec "$app" "$@"
