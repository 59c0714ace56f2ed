#!/usr/bin/env bash
# Sanitizers: builds both programs and every test with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole suite: the unit tests and the end-to-end
# tables of trb2asc and trbconv, which run the sanitized programs themselves. The first
# report stops the run that made it and fails its test (its standard error and status
# are compared whole).
set -euo pipefail
cd "$(dirname "$0")/../.."
export DEBIAN_FRONTEND=noninteractive

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.asan-x86_64.a >/dev/null 2>&1 ||
   [ ! -e /usr/include/gtest/gtest.h ]; then
  apt-get update && apt-get install -y cmake ninja-build clang libclang-rt-14-dev libgtest-dev
fi

cmake --workflow --preset asan

# The end-to-end tables must be among what ran, against the programs built here.
grep -q '^TRB2ASC_TESTED_PROGRAM:FILEPATH=$' build/asan/CMakeCache.txt &&
  grep -q '^TRBCONV_TESTED_PROGRAM:FILEPATH=$' build/asan/CMakeCache.txt ||
  { echo "sanitize: the end-to-end tests do not run the sanitized programs"; exit 1; }
listed=$(ctest --test-dir build/asan -N)
for table in 'Trbconv\.' 'ConversionTest\.' 'Rows/HostileInputTest\.'; do
  count=$(grep -cE "Test +#[0-9]+: $table" <<<"$listed" || true)
  [ "$count" -gt 0 ] || { echo "sanitize: no end-to-end test ${table%\\.} ran"; exit 1; }
  echo "sanitize: ${table%\\.}: $count end-to-end tests passed under ASan and UBSan"
done
