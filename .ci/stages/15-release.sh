#!/usr/bin/env bash
# The release as shipped: builds the Linux release (static executables against musl),
# checks that they are, and runs the end-to-end, hostile-input and pseudo-terminal tests
# and trbconv's end-to-end tests against those very files. The package stage then checks that the packages hold it.
# Then the same release preset once with clang (no musl there; the system C library),
# which must build everything and convert as the shipped program does.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib.sh
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y cmake ninja-build g++ libgtest-dev musl-tools binutils clang

fail() {
  echo "release check failed: $*" >&2
  exit 1
}

cmake --workflow --preset release
program=build/release/trb2asc
grep -q '^TRB2ASC_MUSL_BUILD:INTERNAL=ON$' build/release/CMakeCache.txt ||
  fail "the release was not configured against musl"
for shipped in "$program" build/release/trbconv; do
  isStaticWithoutGlibc "$shipped" || fail "$shipped is not static against musl"
done

cmake --workflow --preset release-check
echo "release checked: $program and build/release/trbconv, static against musl," \
  "$(stat -c %s "$program") and $(stat -c %s build/release/trbconv) bytes"

# A newcomer's CXX=clang++ cmake --workflow --preset release, configured afresh in a
# directory of its own.
clang_build=build/release-clang
rm -rf "$clang_build"
CXX=clang++ cmake --preset release -B "$clang_build"
grep -q '^CMAKE_CXX_COMPILER:FILEPATH=.*clang++$' \
  "$clang_build/CMakeCache.txt" || fail "the clang release was not configured with clang++"
cmake --build "$clang_build" -j2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$(pwd)
for track in sample edge; do
  for build in build/release "$clang_build"; do
    mkdir -p "$work/$track/$build"
    (cd "$work/$track/$build" && "$root/build/release/make_${track}_track" ceTrackTail.trb &&
      setsid -w "$root/$build/trb2asc" </dev/null >console.out)
  done
  for file in console.out VexaTrackTail.asc; do
    cmp "$work/$track/build/release/$file" "$work/$track/$clang_build/$file" ||
      fail "the clang release writes another $file for the $track track"
  done
done
echo "release checked: $clang_build/trb2asc (clang) converts the sample and the edge track as $program does"
