#!/usr/bin/env bash
# Builds the micro-benchmarks (they are not run here: timings on a shared CI machine say
# little; bench/run is the measurement), and runs the batch benchmark at a small size:
# its timings are printed, not judged; it fails only when a trbconv output differs from
# trb2asc's or trbconv's peak memory grows with the number of inputs.
set -euo pipefail
cd "$(dirname "$0")/../.."
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y cmake ninja-build g++ libbenchmark-dev musl-tools diffutils

# Without Google Benchmark the configure stops with one line naming the package.
missing=$(mktemp -d)
if said=$(cmake --preset bench -B "$missing" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>&1); then
  echo "the bench preset configured without Google Benchmark"; exit 1
fi
rm -rf "$missing"
grep -qx '   Google Benchmark not found: install libbenchmark-dev or configure with -DTRB2ASC_BUILD_BENCHMARKS=OFF' <<<"$said" ||
  { echo "the bench preset without Google Benchmark said:"; echo "$said"; exit 1; }

cmake --preset bench
cmake --build --preset bench
test -x build/bench/bench/trb2asc_bench
echo "benchmark built: build/bench/bench/trb2asc_bench"

ROUNDS=1 bench/batch_run 200
