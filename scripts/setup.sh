#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libqt6svg6-dev
  qt6-translations-l10n adwaita-icon-theme
  libqscintilla2-qt6-dev
  libhunspell-dev hunspell-ru hunspell-en-us libmythes-dev mythes-ru mythes-en-us
  libcrypto++-dev zlib1g-dev libbz2-dev libjpeg62-turbo-dev libcurl4-openssl-dev
  libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdg-utils x11-utils imagemagick
  fonts-dejavu-core fonts-liberation
  bc python3 python3-ppmd poppler-utils
  cups-daemon cups-client cups-core-drivers
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
