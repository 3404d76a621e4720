#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run Orvanta.
# Idempotent: installs only what is missing, and updates the package lists at most once.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-declarative-dev qcoro-qt6-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-dialogs
  qml6-module-qt-labs-folderlistmodel qml6-module-qttest qml6-module-qtquick-shapes
  qml6-module-qtqml-workerscript qml6-module-qt5compat-graphicaleffects
  libsdl2-dev libsndfile1-dev libsoxr-dev libespeak-ng-dev espeak-ng-data
  libsqlitecpp-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  ffmpeg xvfb xauth
  pulseaudio pulseaudio-utils libpulse0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
