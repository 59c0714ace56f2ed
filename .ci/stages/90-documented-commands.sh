#!/usr/bin/env bash
# The documented commands as a newcomer types them, after the README's first command:
# the README's trbconv lines in the top folder, its manual line, the installation line
# (into a temporary root), the sample's GPSBabel and GDAL lines in examples/, the lines
# that remake the sample and its picture, and the EXAMPLES of both manual pages with the
# installed programs. Then `git status` must show nothing they wrote: every output lands
# where git ignores it. (The clang line runs in the release stage, the Windows and aarch64
# lines in theirs, the package line in the package stage.)
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib.sh
root=$(pwd)
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y --no-install-recommends cmake ninja-build g++ musl-tools git gpsbabel gdal-bin \
  bsdextrautils

fail() {
  echo "documented commands: $*" >&2
  exit 1
}
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "not a git checkout: git status cannot be checked"
status() { git status --porcelain --untracked-files=all --ignore-submodules; }
before=$(status)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs COMMAND with bash in the current folder, standard input empty and no terminal (so
# trb2asc's pause returns at once); fails on any status but 0 or on a message.
run() {
  echo "\$ $1"
  setsid -w bash -c "set -eo pipefail; $1" </dev/null >"$work/out" 2>"$work/err" ||
    { cat "$work/err"; fail "failed: $1"; }
  [ ! -s "$work/err" ] || { cat "$work/err"; fail "said something on standard error: $1"; }
}
# The README's indented lines that start with PATTERN (an extended regular expression).
readme_lines() { sed -n 's/^    //p' README.md | grep -E "^($1)" || true; }

# The README's first command left these (.ci/run typed it as written).
cmake --workflow --preset release >/dev/null
run '(cd examples && ../build/release/trb2asc)'

# trbconv, from the top folder.
mapfile -t lines < <(readme_lines '(mkdir -p out && )?build/release/trbconv ')
[ "${#lines[@]}" -ge 5 ] || fail "README: trbconv commands not found"
for line in "${lines[@]}"; do
  run "$line"
  grep -q "some failed" "$work/out" && fail "the batch example's fallback was needed: $line"
done
for made in out/ceTrackTail.gpx out/sample.gpx out/sample.svg out/both.kml; do
  [ -s "$made" ] || fail "README: no $made after its trbconv examples"
done

# The sample and its picture remade, byte for byte (git status shows any change).
run 'build/release/make_sample_track examples/ceTrackTail.trb'
grep -qF '`build/release/make_sample_track examples/ceTrackTail.trb`' README.md ||
  fail "README: the line that remakes the sample changed"
grep -qF '`trbconv -o examples/ceTrackTail.svg examples/ceTrackTail.trb`' README.md ||
  fail "README: the line that draws the sample changed"
run 'build/release/trbconv -o examples/ceTrackTail.svg examples/ceTrackTail.trb'

# The manual line.
man_line='apt-get update && apt-get install -y man-db && man ./man/trbconv.1'
showsCommand README.md "$man_line"
eval "$man_line" </dev/null >"$work/man.txt"
grep -q 'trbconv' "$work/man.txt" || fail "man ./man/trbconv.1 showed no page"

# The installation line, into a temporary root; `man trbconv` then finds the page.
install_line='cmake --workflow --preset release && cmake --install build/release --prefix /usr/local --strip'
showsCommand README.md "$install_line"
(export DESTDIR="$work/root" && eval "$install_line" >/dev/null)
installed="$work/root/usr/local"
MANPATH="$installed/share/man" man trbconv </dev/null >"$work/man.txt"
grep -q 'trbconv' "$work/man.txt" || fail "man trbconv found no page after the installation"

# GPSBabel and GDAL on the sample, in examples/, as the README says.
mapfile -t lines < <(readme_lines 'gpsbabel |ogr2ogr ')
[ "${#lines[@]}" -eq 3 ] || fail "README: expected 3 GPSBabel and GDAL lines, found ${#lines[@]}"
for line in "${lines[@]}"; do
  run "cd examples && ${line//style=STYLE/style=../share/trb2asc/trb2asc.style}"
done
for made in track.gpx track.kml track.geojson; do
  [ -s "examples/$made" ] || fail "README: no examples/$made"
done

# The manual pages' EXAMPLES, each block as one script, with the installed programs, in a
# folder that holds what they name: the sample as ceTrackTail.trb and trip.trb, and a
# folder saved/ of two full tracks.
examples() {
  sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$1" | awk '/^\.EX/ { block = ""; inside = 1; next }
    /^\.EE/ { printf "%s%c", block, 0; inside = 0; next }
    inside { block = block $0 "\n" }' |
    sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -z
}
for page in trb2asc trbconv; do
  folder="$work/man-$page"
  mkdir -p "$folder/saved"
  cp examples/ceTrackTail.trb "$folder/ceTrackTail.trb"
  cp examples/ceTrackTail.trb "$folder/trip.trb"
  build/release/bench/make_full_stores "$folder/saved" 2 2
  count=0
  while IFS= read -r -d '' block; do
    block=${block//\/usr\/share\/trb2asc\//$installed/share/trb2asc/}
    (cd "$folder" && PATH="$installed/bin:$PATH" run "$block")
    count=$((count + 1))
  done < <(examples "man/$page.1")
  [ "$count" -ge 3 ] || fail "man/$page.1: expected at least 3 examples, ran $count"
  echo "documented commands: the $count examples of man/$page.1 ran"
done

after=$(status)
if [ "$after" != "$before" ]; then
  echo "git status before:"; echo "$before"
  echo "git status after:"; echo "$after"
  fail "the documented commands left files git does not ignore, or changed tracked ones"
fi
[ -z "$after" ] || echo "documented commands: (the tree held changes before: they are as they were)"
echo "documented commands: every one ran as written, and git status is as it was"
