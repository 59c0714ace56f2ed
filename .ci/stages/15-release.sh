#!/usr/bin/env bash
# The release as shipped: builds the Linux release (static executables against musl),
# checks that they are, and runs the end-to-end, hostile-input and pseudo-terminal tests
# and trbconv's end-to-end tests against those very files. The package stage then checks
# that the packages hold it. Then the README's clang line after the first command, and a
# release without musl: each must give two static programs (static glibc) that convert
# as the shipped ones do.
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

# The README's clang line, typed after its first command (build/release holds a g++
# build): it must build with clang, in a folder of its own.
clang_line='apt-get update && apt-get install -y cmake ninja-build clang && cmake --workflow --preset release-clang'
showsCommand README.md "$clang_line"
clang_build=build/release-clang
rm -rf "$clang_build"
eval "$clang_line"
grep -qE '^CMAKE_CXX_COMPILER:[A-Z]+=.*clang\+\+$' "$clang_build/CMakeCache.txt" ||
  fail "the clang release was not configured with clang++"
# And a release whose configure finds no musl (TRB2ASC_MUSL=OFF stands for musl missing).
glibc_build=build/release-glibc
rm -rf "$glibc_build"
cmake --preset release -B "$glibc_build" -DTRB2ASC_MUSL=OFF >/dev/null
cmake --build "$glibc_build" -j2 --target trb2asc trbconv
grep -q '^TRB2ASC_MUSL_BUILD:INTERNAL=OFF$' "$glibc_build/CMakeCache.txt" ||
  fail "the release without musl was built against musl"
# Every release links both programs the same way: static, with musl or without, with g++
# or clang.
for build in "$clang_build" "$glibc_build"; do
  for name in trb2asc trbconv; do
    isStatic "$build/$name" || fail "$build/$name is not static"
  done
done
for name in trb2asc trbconv; do
  readelf -p .comment "$clang_build/$name" | grep -q 'clang version' ||
    fail "$clang_build/$name was not compiled by clang"
done

# Each converts the sample and the edge track as the shipped program does.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$(pwd)
for track in sample edge; do
  for build in build/release "$clang_build" "$glibc_build"; do
    mkdir -p "$work/$track/$build"
    (cd "$work/$track/$build" && "$root/build/release/make_${track}_track" ceTrackTail.trb &&
      setsid -w "$root/$build/trb2asc" </dev/null >console.out &&
      for format in csv gpx kml geojson svg; do
        "$root/$build/trbconv" -f "$format" ceTrackTail.trb >"trbconv.$format" 2>>trbconv.err || :
      done)
  done
  for build in "$clang_build" "$glibc_build"; do
    for file in console.out VexaTrackTail.asc trbconv.csv trbconv.gpx trbconv.kml trbconv.geojson \
                trbconv.svg trbconv.err; do
      cmp "$work/$track/build/release/$file" "$work/$track/$build/$file" ||
        fail "$build writes another $file for the $track track"
    done
  done
done
echo "release checked: the clang release ($clang_build) and the release without musl" \
  "($glibc_build) are static and convert the sample and the edge track as $program does"
