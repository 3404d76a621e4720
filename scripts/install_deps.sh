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
  ffmpeg xvfb xauth xdotool libxcb1-dev
  pulseaudio pulseaudio-utils libpulse0
  fonts-jetbrains-mono fonts-material-design-icons-iconfont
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

# The Outfit face (OFL-1.1), one static file per weight, from its npm package; checked by hash.
outfit_dir=assets/fonts/outfit
outfit_version=0.4.3
outfit_sha256=98579f90ee3f10db86acd26dbd29e18dec66695452cca5056d95425fc837a803
cd "$(dirname "$0")/.."
if [ ! -f "$outfit_dir/Outfit-Bold.ttf" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends npm
  fi
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  (cd "$scratch" && npm pack --silent "@expo-google-fonts/outfit@$outfit_version" >/dev/null)
  tarball="$scratch/expo-google-fonts-outfit-$outfit_version.tgz"
  echo "$outfit_sha256  $tarball" | sha256sum --check --quiet
  tar -xzf "$tarball" -C "$scratch"
  mkdir -p "$outfit_dir"
  for weight in 400Regular:Regular 500Medium:Medium 600SemiBold:SemiBold 700Bold:Bold; do
    cp "$scratch/package/${weight%%:*}/Outfit_${weight%%:*}.ttf" "$outfit_dir/Outfit-${weight##*:}.ttf"
  done
fi
