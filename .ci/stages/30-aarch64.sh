#!/usr/bin/env bash
# aarch64: cross-build the formatting tests statically and run them under qemu. This CPU
# has fused multiply-add, so the coordinate text must come out the same there as well.
# Runs the README's line as it stands: its packages are all this needs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib.sh
export DEBIAN_FRONTEND=noninteractive
SECONDS=0

install='apt-get update && apt-get install -y cmake ninja-build g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user googletest'
showsCommand README.md "$install && cmake --workflow --preset aarch64"
showsCommand docs/portability.md "$install && cmake --workflow --preset aarch64"
# A configure without the packages names the same line.
grep -qF "\"$install\"" cmake/aarch64-linux-gnu.cmake ||
  { echo "cmake/aarch64-linux-gnu.cmake names another install line"; exit 1; }
eval "$install && cmake --workflow --preset aarch64"
echo "aarch64 stage: passed in ${SECONDS}s"
