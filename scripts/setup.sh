#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it
# is missing. Both README commands start here.
set -euo pipefail

packages=(cmake ninja-build g++ ccache qt6-base-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool python3)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
