#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing; a
# script that needs more names them as arguments.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsdl1.2-dev libsdl-mixer1.2-dev
          googletest libgtest-dev libbenchmark-dev espeak-ng "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}; install them as root (sudo is not available)." >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# env, not a prefix assignment: sudo drops the caller's environment.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null
