#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (run as root).
# Quick when everything is already there: apt is only asked when a package is missing.
set -euo pipefail
packages=(cmake g++ make libgtest-dev clang libclang-rt-14-dev qt6-base-dev libgl-dev locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A decimal-comma locale, so the tests can show that number text ignores it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
