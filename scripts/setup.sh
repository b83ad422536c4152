#!/usr/bin/env bash
# Installs, with apt-get, whatever this Debian machine lacks to build, run and test Vexalo.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qt5-image-formats-plugins libqt5svg5-dev
  zlib1g-dev libxxhash-dev libbenchmark-dev
  poppler-utils xvfb xauth fonts-dejavu-core fonts-wqy-microhei
  git subversion tar diffutils patch rsync time jq zip unzip python3 python3-yaml
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --install-recommends "${missing[@]}"
