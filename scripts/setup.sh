#!/usr/bin/env bash
# Installs, with apt-get, whatever this Debian machine lacks to build, run and test Vexalo.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qt5-image-formats-plugins libqt5svg5-dev
  zlib1g-dev libxxhash-dev libpng-dev libbenchmark-dev
  poppler-utils xvfb xauth fonts-dejavu-core fonts-wqy-microhei fonts-symbola
  git subversion tar diffutils patch rsync time jq zip unzip python3 python3-yaml python3-numpy python3-scipy
  python3-pil imagemagick libimage-exiftool-perl locales bsdextrautils python3-html5lib chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The keltrix tests also run under a Latin-1 locale (C library case and class tables differ above 0x7f).
make_latin1_locale() {
  if ! locale -a 2>/dev/null | grep -qx 'de_DE.iso88591'; then
    echo "setup: making the locale de_DE.ISO-8859-1"
    $sudo localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  make_latin1_locale
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --install-recommends "${missing[@]}"
make_latin1_locale
