#!/usr/bin/env bash
# trbconv's map formats read back by the programs people read them with: xmllint against
# the published GPX 1.1 and OGC KML 2.2 schemas, GPSBabel, gpxpy, GDAL's ogrinfo and
# ogr2ogr (KML into a Shapefile), a JSON parser, and librsvg and headless Chromium for the
# picture, on the sample, the edge track, tracks of one point and of none, a track across
# the 180th meridian, all of them in one output, tracks 5,000 km apart and tracks on both
# sides of the 180th meridian: every point back, GPX's bounds, KML's styles, GeoJSON's
# boxes and cuts, every track's colour in the rendered picture, the same bytes run after
# run. Then the picture beside the sample must be the one trbconv draws today.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y --no-install-recommends cmake ninja-build g++ musl-tools python3 \
  libxml2-utils gpsbabel gdal-bin librsvg2-bin python3-gpxpy chromium

schema="$root/.ci/schemas/gpx-1.1.xsd"
[ -f "$schema" ] || { echo "trbconv readers: no GPX schema at $schema"; exit 1; }
kml_schema="$root/.ci/schemas/kml-2.2/ogckml22.xsd"
[ -f "$kml_schema" ] || { echo "trbconv readers: no KML schema at $kml_schema"; exit 1; }

cmake --workflow --preset release
# Debian's python3, which has gpxpy, whatever else is first on PATH.
/usr/bin/python3 .ci/checks/trbconv_readers_check.py --trbconv build/release/trbconv \
  --tools build/release --schema "$schema" --kml-schema "$kml_schema" \
  --chromium "$(command -v chromium)" --sample examples/ceTrackTail.trb

# The README shows examples/ceTrackTail.svg: it must be what trbconv makes of the sample.
build/release/trbconv -o - -f svg examples/ceTrackTail.trb | cmp - examples/ceTrackTail.svg ||
  { echo "examples/ceTrackTail.svg is not what trbconv draws today: remake it with"; \
    echo "  build/release/trbconv -o examples/ceTrackTail.svg examples/ceTrackTail.trb"; exit 1; }
# The README's trbconv commands, as written, from a folder that looks like the top one.
typed=$(mktemp -d)
trap 'rm -rf "$typed"' EXIT
ln -s "$root/build" "$typed/build"
ln -s "$root/examples" "$typed/examples"
grep -E '^    (mkdir -p out && )?build/release/trbconv ' README.md | sed 's/^    //' >"$typed/commands"
[ "$(wc -l <"$typed/commands")" -ge 5 ] || { echo "README: trbconv commands not found"; exit 1; }
(cd "$typed" && while IFS= read -r command; do
  echo "\$ $command"
  said=$(bash -c "set -o pipefail; $command" </dev/null 2>&1) || { echo "README command failed: $command"; exit 1; }
  echo "$said"
  # The batch example's own fallback must not have been needed.
  if grep -q "some failed" <<<"$said"; then echo "README command failed: $command"; exit 1; fi
done <commands)
echo "trbconv readers: every format read back; the sample's picture is current; the README's trbconv commands work"
