#!/usr/bin/env bash
# Builds the .tar.gz and .deb, checks what they hold, runs lintian on the .deb (any error
# or warning fails), installs it into a temporary root and converts the sample with the
# installed trb2asc and trbconv: their console output and files must match those of the
# release build. Then removes it again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib.sh
root=$(pwd)
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "package check failed: $*" >&2
  exit 1
}

# The packages as the README and docs/packaging.md make them, with what that line
# installs and nothing more: a package the preset needs and the line lacks fails here
# (the checking tools below would bring `file` along, lintian depends on it).
package_line='apt-get update && apt-get install -y cmake ninja-build g++ musl-tools file && cmake --workflow --preset package'
showsCommand README.md "$package_line"
showsCommand docs/packaging.md "$package_line"
eval "$package_line"
apt-get install -y dpkg-dev groff-base gzip lintian binutils

version=$(projectVersion)
packages=build/release/packages
deb=$(ls "$packages"/trb2asc_"$version"_*.deb)
tarball=$(ls "$packages"/trb2asc-"$version"-*.tar.gz)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the packages hold: the programs, their manual pages, the GPSBabel style, the
# licence and changelog; the lintian override in the .deb alone.
[ "$(dpkg-deb -f "$deb" Package)" = trb2asc ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
common=$(printf '%s\n' bin/trb2asc bin/trbconv share/doc/trb2asc/changelog.gz \
  share/doc/trb2asc/copyright share/man/man1/trb2asc.1.gz share/man/man1/trbconv.1.gz \
  share/trb2asc/trb2asc.style)
expected=$(printf '%s\nshare/lintian/overrides/trb2asc\n' "$common" | sed 's|^|./usr/|' | sort)
held=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$held" = "$expected" ] || fail "the .deb holds: $held"
expected=$(sort <<<"$common")
held=$(tar tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
[ "$held" = "$expected" ] || fail "the .tar.gz holds: $held"

# Debian's own judgement of the .deb: errors and warnings fail, informational tags may
# stay. The static binaries' override must be in use for both (a stale one would go
# unnoticed).
lintian --version
lintian --fail-on error,warning --display-info "$deb"
overridden=$(lintian --fail-on none --show-overrides --tags statically-linked-binary "$deb" 2>&1)
for name in trb2asc trbconv; do
  grep -q "^O: trb2asc: statically-linked-binary \[usr/bin/$name\]" <<<"$overridden" ||
    fail "lintian did not use the static-binary override for $name: $overridden"
done
# The changelog's latest entry is this version, by this maintainer.
dpkg-deb --fsys-tarfile "$deb" | tar xO ./usr/share/doc/trb2asc/changelog.gz | gzip -dc >"$work/changelog"
head -n 1 "$work/changelog" | grep -q "^trb2asc ($version) " || fail "changelog does not start at $version"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -m 1 '^ -- ' "$work/changelog" | grep -qF -- " -- $maintainer  " ||
  fail "changelog signed by another than $maintainer"

# A real installation, into a temporary root with its own package database.
mkdir -p "$work/root/var/lib/dpkg/info" "$work/root/var/lib/dpkg/updates"
touch "$work/root/var/lib/dpkg/status"
dpkg --root="$work/root" --log=/dev/null -i "$deb"
dpkg --root="$work/root" -s trb2asc | grep -q '^Status: install ok installed' ||
  fail "the .deb did not install"
program="$work/root/usr/bin/trb2asc"
converter="$work/root/usr/bin/trbconv"
page="$work/root/usr/share/man/man1/trb2asc.1.gz"
# Each is the musl release build, the one the release stage tests, stripped: no glibc in
# it; the .tar.gz holds the same file. Each manual page renders without a groff warning
# and names the version.
grep -q '^TRB2ASC_MUSL_BUILD:INTERNAL=ON$' build/release/CMakeCache.txt ||
  fail "the release was not configured against musl"
tar xzf "$tarball" -C "$work" --wildcards '*/bin/*'
for name in trb2asc trbconv; do
  installed="$work/root/usr/bin/$name"
  [ -x "$installed" ] || fail "$name not executable"
  isStaticWithoutGlibc "$installed" || fail "the packaged $name is not static against musl"
  strip -o "$work/release-$name" "build/release/$name"
  cmp "$installed" "$work/release-$name" || fail "the packaged $name is not the release build"
  cmp "$work"/trb2asc-"$version"-*/bin/"$name" "$installed" || fail "the .tar.gz holds another $name"
  manual="$work/root/usr/share/man/man1/$name.1.gz"
  warnings=$(gzip -dc "$manual" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "manual page $name.1 warnings: $warnings"
  gzip -dc "$manual" | grep -q "^\.TH ${name^^} 1 .*\"trb2asc $version\"" ||
    fail "manual page $name.1 version"
done

# cmake --install as the README gives it puts the files of the .tar.gz in the usual
# places, the program stripped as in the packages.
cmake --install build/release --prefix "$work/prefix" --strip >/dev/null
held=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$held" = "$(sort <<<"$common")" ] || fail "cmake --install gave: $held"
for name in trb2asc trbconv; do
  cmp "$work/prefix/bin/$name" "$work/root/usr/bin/$name" ||
    fail "cmake --install --strip gave another $name"
done

# The packaged program converts the sample as the release build does. setsid leaves no
# terminal, so the final pause of the normal run returns at once.
convert() {
  mkdir -p "$work/$1"
  cp examples/ceTrackTail.trb "$work/$1/"
  (cd "$work/$1" && "$2" -quiet </dev/null >quiet.out &&
    setsid -w "$2" </dev/null >normal.out && setsid -w "$2" out.asc </dev/null >named.out)
}
convert packaged "$program"
convert built "$root/build/release/trb2asc"
for file in quiet.out normal.out named.out VexaTrackTail.asc out.asc; do
  cmp "$work/packaged/$file" "$work/built/$file" || fail "$file differs from the release build"
done
[ ! -s "$work/packaged/quiet.out" ] || fail "a quiet run printed something"
[ -s "$work/packaged/VexaTrackTail.asc" ] || fail "no coordinate text written"
if grep -q "$version" "$work/packaged/normal.out"; then
  fail "the version shows in a conversion's output"
fi
[ "$("$program" --version)" = "trb2asc $version"$'\r' ] || fail "--version does not say $version"

# The packaged trbconv converts the sample into every format as the release build does:
# standard output, -o, -d, --info; its exit statuses; its version.
trbconv_runs() (
  local dir="$work/trbconv-$1" bin=$2 format
  mkdir -p "$dir/out"
  cp examples/ceTrackTail.trb "$dir/trip.trb"
  cd "$dir"
  for format in asc csv gpx kml geojson svg; do
    "$bin" -f "$format" trip.trb >"stdout.$format"
  done
  "$bin" -o named.gpx trip.trb trip.trb
  "$bin" -f geojson -d out trip.trb
  "$bin" --info trip.trb >info.out
  local status=0
  "$bin" -f csv trip.trb missing.trb >missing.out 2>missing.err || status=$?
  echo "$status" >missing.status
  status=0
  "$bin" -f shp trip.trb 2>usage.err || status=$?
  echo "$status" >usage.status
  "$bin" --version >version.out
)
trbconv_runs packaged "$converter"
trbconv_runs built "$root/build/release/trbconv"
diff -r "$work/trbconv-packaged" "$work/trbconv-built" || fail "the packaged trbconv differs from the release build"
[ "$(cat "$work/trbconv-packaged/missing.status")" = 1 ] && [ "$(cat "$work/trbconv-packaged/usage.status")" = 2 ] ||
  fail "trbconv's exit statuses are not 1 and 2"
[ "$(head -n 1 "$work/trbconv-packaged/version.out")" = "trbconv $version" ] || fail "trbconv --version does not say $version"
cmp "$work/trbconv-packaged/stdout.asc" "$work/packaged/VexaTrackTail.asc" ||
  fail "trbconv's asc is not what trb2asc writes"
[ -s "$work/trbconv-packaged/out/trip.geojson" ] && [ -s "$work/trbconv-packaged/named.gpx" ] ||
  fail "trbconv wrote no file"

dpkg --root="$work/root" --log=/dev/null -r trb2asc
[ ! -e "$program" ] && [ ! -e "$converter" ] && [ ! -e "$page" ] ||
  fail "removing the package left its files"
echo "packages checked: $(basename "$deb"), $(basename "$tarball")"
