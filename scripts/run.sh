#!/usr/bin/env bash
# Installs missing packages, configures, builds and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

app=build/src/app/orvanta
if [ ! -x "$app" ]; then
  echo "The application window is not part of this build yet: the core libraries, tools and tests are." >&2
  echo "See README.md, 'What the system does not do yet'." >&2
  exit 1
fi
exec "$app" "$@"
