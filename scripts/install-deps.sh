#!/usr/bin/env bash
# Installs the packages the build and the programs need on Debian 12 (with
# --test also those of the tests).
# Idempotent: packages already present are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

# What the build and the programs need.
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins
  libgl-dev
  libhidapi-dev libudev-dev libxcb1-dev
  xvfb
  fonts-liberation2 fonts-noto-cjk
  libglib2.0-dev libglib2.0-bin gsettings-desktop-schemas
)
# With --test, also what only the tests, benchmarks and install checks need.
if [ "${1:-}" = "--test" ]; then
  packages+=(
    libgtest-dev googletest libgmock-dev libbenchmark-dev
    xauth x11-utils xdotool libxi-dev libxtst-dev libx11-dev
    openbox trayer
    help2man desktop-file-utils appstream bash-completion
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All the packages needed are installed."
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
