#!/usr/bin/env bash
# Installs missing packages, configures, builds and runs every test headless,
# then runs each benchmark once at its smallest size as a smoke test.
# Usage: scripts/test.sh [--sanitize | --tsan] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  --sanitize) build_dir=build-asan; cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON); shift ;;
  --tsan) build_dir=build-tsan; cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DORVANTA_TSAN=ON); shift ;;
esac

bash scripts/install_deps.sh
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE benchmark "$@"
ctest --test-dir "$build_dir" --output-on-failure -L benchmark "$@"
