#!/usr/bin/env bash
# The GDAL driver plugin: installs what it needs, then
#  - the gdal preset: the plugin, the C API probe on /vsimem/ edge files and the check
#    against trbconv (ogrinfo, ogr2ogr to GPKG/GPX/GeoJSON, /vsizip/, python3-gdal,
#    geopandas), several datasets and threads (and the threads again under TSan);
#  - `ogrinfo --formats` lists TRB with the plugin on GDAL_DRIVER_PATH;
#  - the README's GDAL commands exactly as written, from the build tree;
#  - the fuzz target over the driver's open and read (FUZZ_SECONDS, default 60);
#  - the Debian package: lintian clean (errors and warnings fail), installed for real,
#    `ogrinfo` then opens a .trb without any environment variable, removed again;
#  - the speed against GDAL's CSV driver (bench/gdal_bench, printed, not judged).
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib.sh
root=$(pwd)
export DEBIAN_FRONTEND=noninteractive
# Debian's Python, whose packages python3-gdal and python3-geopandas are.
export PATH=/usr/bin:$PATH

fail() {
  echo "gdal check failed: $*" >&2
  exit 1
}

apt-get update
apt-get install -y cmake ninja-build g++ libgtest-dev libgdal-dev gdal-bin python3-gdal \
  python3-geopandas clang libclang-rt-14-dev dpkg-dev lintian file

# The README's commands, each shown as written.
preset_line='apt-get update && apt-get install -y cmake ninja-build g++ libgtest-dev libgdal-dev gdal-bin python3-gdal python3-geopandas && cmake --workflow --preset gdal'
path_line='export GDAL_DRIVER_PATH=$PWD/build/gdal/gdalplugins'
examples=(
  'ogrinfo -so examples/ceTrackTail.trb'
  'mkdir -p out && ogr2ogr -overwrite -f GPKG out/tracks.gpkg examples/ceTrackTail.trb'
  "python3 -c 'import fiona, geopandas; fiona.supported_drivers[\"TRB\"] = \"r\"; print(geopandas.read_file(\"examples/ceTrackTail.trb\", layer=\"track_points\"))'"
)
for line in "$preset_line" "$path_line" "${examples[@]}"; do
  showsCommand README.md "$line"
done

echo "== $preset_line"
eval "$preset_line"
eval "$path_line"
[ "$GDAL_DRIVER_PATH" = "$root/build/gdal/gdalplugins" ] || fail "GDAL_DRIVER_PATH is $GDAL_DRIVER_PATH"
ogrinfo --formats | grep -q '^  TRB -vector- (rov): ' || fail "ogrinfo --formats does not list TRB"
ogrinfo --formats | grep '^  TRB '

# The examples in a copy of the folder they name, so that nothing is left in the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"; dpkg -r gdal-plugin-trb >/dev/null 2>&1 || true' EXIT
cp -r examples "$work/"
(
  cd "$work"
  echo "== ${examples[0]}"
  eval "${examples[0]}" | tee info.out
  grep -q "using driver \`TRB' successful" info.out || fail "ogrinfo did not open the sample with TRB"
  grep -q '^2: track_points (Point)$' info.out || fail "ogrinfo shows no track_points layer"
  echo "== ${examples[1]}"
  eval "${examples[1]}"
  eval "${examples[1]}"  # again over its own output, as a user re-running it would
  [ "$(ogrinfo -ro -so out/tracks.gpkg track_points | sed -n 's/^Feature Count: //p')" = 400 ] ||
    fail "out/tracks.gpkg does not hold the sample's 400 points"
  echo "== ${examples[2]}"
  eval "${examples[2]}" | tee frame.out
  grep -q '^\[400 rows x 6 columns\]$' frame.out || fail "geopandas did not read the 400 points"
)

# Fuzzing the driver: its open and read from arbitrary bytes through /vsimem/.
cmake -S . -B build/gdal-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTRB2ASC_WERROR=ON \
  -DTRB2ASC_BUILD_FUZZERS=ON -DTRB2ASC_BUILD_GDAL=ON >/dev/null
cmake --build build/gdal-fuzz --target fuzz_gdal_driver
seconds="${FUZZ_SECONDS:-60}"
findings=build/gdal-fuzz/findings
mkdir -p "$findings"
units=$(mktemp -d)
log=build/gdal-fuzz/fuzz_gdal_driver.log
echo "== fuzz: fuzz_gdal_driver for ${seconds}s"
status=0
build/gdal-fuzz/fuzz/fuzz_gdal_driver -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/fuzz_gdal_driver-" \
  "$units" fuzz/corpus/conversion </dev/null >"$log" 2>&1 || status=$?
rm -rf "$units"
tail -n 6 "$log"
if [ "$status" -ne 0 ]; then
  grep -E 'check failed|ERROR: |runtime error|SUMMARY' "$log" | head -n 20 || true
  fail "fuzz_gdal_driver FOUND A FAULT (exit $status); input kept in $findings/"
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)

# Several threads, one dataset each, under ThreadSanitizer: the driver shares no state.
# (GDAL 3.6 takes two of its own mutexes in both orders at start-up, in one thread: that
# lock-order report is GDAL's and is left out.)
cmake -S . -B build/gdal-tsan -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DTRB2ASC_WERROR=ON \
  -DTRB2ASC_BUILD_GDAL=ON -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build build/gdal-tsan --target ogr_TRB gdal_probe make_edge_track
build/gdal-tsan/make_edge_track "$work/edge.trb"
GDAL_DRIVER_PATH=build/gdal-tsan/gdalplugins TSAN_OPTIONS="halt_on_error=1 detect_deadlocks=0" \
  build/gdal-tsan/tests/gdal_probe threads 4 examples/ceTrackTail.trb "$work/edge.trb" ||
  fail "ThreadSanitizer or a differing read in several threads"

# The Debian package, checked and then installed for real: GDAL must find the plugin in
# its own directory with no environment variable, and lose it again on removal.
deb=$(packaging/gdal/build_deb)
lintian --fail-on error,warning --display-info "$deb"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=$(printf '%s\n' "./usr/lib/$multiarch/gdalplugins/ogr_TRB.so" \
  ./usr/share/doc/gdal-plugin-trb/changelog.gz ./usr/share/doc/gdal-plugin-trb/copyright | sort)
held=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$held" = "$expected" ] || fail "the .deb holds: $held"
dpkg-deb -f "$deb" Depends | grep -q 'libgdal[0-9]* (>= ' || fail "the .deb does not depend on libgdal"
dpkg -i "$deb"
(
  cd "$work"
  unset GDAL_DRIVER_PATH
  env | grep -q '^GDAL_' && fail "a GDAL variable is set: $(env | grep '^GDAL_')"
  ogrinfo -ro -so examples/ceTrackTail.trb | tee installed.out
  grep -q "using driver \`TRB' successful" installed.out || fail "the installed plugin did not open the sample"
  # The dataset is kept in a variable: GDAL 3.6's Python layers do not keep theirs alive.
  python3 -c 'from osgeo import ogr; d = ogr.Open("examples/ceTrackTail.trb"); assert d.GetLayerByName("track_points").GetFeatureCount() == 400'
)
dpkg -r gdal-plugin-trb
[ ! -e "/usr/lib/$multiarch/gdalplugins/ogr_TRB.so" ] || fail "removing the package left the plugin"
if env -u GDAL_DRIVER_PATH ogrinfo -ro -so examples/ceTrackTail.trb >/dev/null 2>&1; then
  fail "ogrinfo still opens a .trb after the package was removed"
fi

# Speed against GDAL's CSV driver on the same points (reported, not judged).
STORES="${GDAL_BENCH_STORES:-200}" ROUNDS="${GDAL_BENCH_ROUNDS:-1}" bench/gdal_bench

echo "gdal: plugin checked; fuzz_gdal_driver: ${runs:-?} executions in ${seconds}s; $(basename "$deb") installed, used and removed"
