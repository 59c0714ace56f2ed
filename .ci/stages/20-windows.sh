#!/usr/bin/env bash
# Windows: cross-build trb2asc.exe, trbconv.exe and the tests with MinGW-w64, run the unit
# tests under Wine (headless, private prefix) and require the Windows programs to behave
# byte for byte like the Linux ones on the same inputs (trbconv.exe with non-ASCII file
# names). Then checks the .zip: what it holds, its text files in CR LF, and the zipped
# programs converting the sample as Linux does.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib.sh
export DEBIAN_FRONTEND=noninteractive
SECONDS=0

# The README's line: its packages, then its workflow (below, beside the Wine prefix).
install='apt-get update && apt-get install -y cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64'
workflow='WINEDEBUG=-all cmake --workflow --preset windows'
showsCommand README.md "$install && $workflow"
showsCommand docs/portability.md "$install && $workflow"
grep -qF "\"$install\"" cmake/mingw-w64-x86_64.cmake ||
  { echo "cmake/mingw-w64-x86_64.cmake names another install line"; exit 1; }
eval "$install"
echo "windows stage: packages ready after ${SECONDS}s"

export WINEDEBUG=-all
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine"
unset DISPLAY WAYLAND_DISPLAY
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# Stops this prefix's Wine server (ours alone) and removes the prefix.
finish() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap finish EXIT

# Creating the Wine prefix takes many seconds: done alongside the compiler.
cmake/wine_run.sh wineboot </dev/null >/dev/null 2>&1 &
prefix_ready=$!
eval "$workflow"
wait "$prefix_ready" || true  # a failed prefix shows in the tests that follow
echo "windows stage: cross build and unit tests done after ${SECONDS}s"

# What the checks below need besides the README's line: the Linux program to compare
# with, and the tools that read the .zip.
apt-get install -y --no-install-recommends g++ libgtest-dev python3 unzip

# The Linux programs to compare with (already built by the main test run).
cmake --preset test >/dev/null
cmake --build --preset test --target trb2asc trbconv make_sample_track make_edge_track
tests/windows_linux_parity.sh build/test/trb2asc build/windows/trb2asc.exe \
  build/test/make_sample_track
# trbconv.exe on names no ANSI code page holds, every format, -d, errors and exit statuses.
tests/trbconv_windows_parity.sh build/test/trbconv build/windows/trbconv.exe \
  build/test/make_edge_track examples/ceTrackTail.trb
# On a pseudo-terminal Wine gives the program a console: the pause waits and echoes.
build/test/make_sample_track "$scratch/sample.trb"
python3 tests/wine_console_pause.py cmake/wine_run.sh build/windows/trb2asc.exe \
  "$scratch/sample.trb"

# The package a Windows user downloads (made by the workflow's package step).
version=$(projectVersion)
zip="build/windows/packages/trb2asc-$version-win64.zip"
[ -f "$zip" ] || { echo "no $zip"; exit 1; }
top="trb2asc-$version-win64"
held=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' LICENSE.txt README.txt examples/ceTrackTail.trb \
  share/trb2asc/trb2asc.style trb2asc.exe trbconv.exe | sed "s|^|$top/|" | sort)
if [ "$held" != "$expected" ]; then
  echo "the .zip holds:"; echo "$held"; exit 1
fi
unzip -q "$zip" -d "$scratch/zip"
unpacked="$scratch/zip/$top"
for text in README.txt LICENSE.txt; do
  # Plain ASCII, and every line ended by CR LF (Notepad shows nothing else right).
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$unpacked/$text" ||
     [ "$(tr -cd '\n' <"$unpacked/$text" | wc -c)" != "$(grep -c $'\r$' "$unpacked/$text")" ]; then
    echo "$text in the .zip is not plain CR LF text"; exit 1
  fi
done
cmp "$unpacked/examples/ceTrackTail.trb" examples/ceTrackTail.trb
# Converted in its own folder, as the README.txt tells; the same bytes as on Linux.
mkdir "$scratch/linux_sample"
cp examples/ceTrackTail.trb "$scratch/linux_sample/"
root=$(pwd)
(cd "$scratch/linux_sample" && setsid -w "$root/build/test/trb2asc" </dev/null >console.out)
(cd "$unpacked/examples" && setsid -w "$root/cmake/wine_run.sh" ../trb2asc.exe </dev/null >console.out)
cmp "$unpacked/examples/console.out" "$scratch/linux_sample/console.out"
cmp "$unpacked/examples/VexaTrackTail.asc" "$scratch/linux_sample/VexaTrackTail.asc"
grep -q ' : 400 Trackpoints' "$unpacked/examples/console.out"
(cd "$unpacked" && "$root/cmake/wine_run.sh" trb2asc.exe --version </dev/null >version.out)
[ "$(cat "$unpacked/version.out")" = "trb2asc $version"$'\r' ]
# The zipped trbconv.exe: every format of the sample as the Linux trbconv writes it.
for format in asc csv gpx kml geojson svg; do
  cmp <(cd "$unpacked/examples" &&
        "$root/cmake/wine_run.sh" ../trbconv.exe -f "$format" ceTrackTail.trb </dev/null) \
      <(build/test/trbconv -f "$format" examples/ceTrackTail.trb) ||
    { echo "the zipped trbconv.exe writes another $format"; exit 1; }
done
(cd "$unpacked" && "$root/cmake/wine_run.sh" trbconv.exe --version </dev/null >version.out)
[ "$(head -n 1 "$unpacked/version.out")" = "trbconv $version" ]
echo "windows stage: $zip holds what it should and converts the sample as Linux does"

# Every command of the zip's README.txt works as written in the folder it names
# ("examples"), in a fresh unpacking: trb2asc.exe and trbconv.exe under Wine; GPSBabel and
# GDAL as their Linux builds where installed (the interop stage installs them), and
# otherwise at least every path they name exists there.
unzip -q "$zip" -d "$scratch/readme"
folder="$scratch/readme/$top/examples"
mapfile -t commands < <(tr -d '\r' <"$unpacked/README.txt" |
  sed -n 's/^    \(\(\.\.\\trb2asc\.exe\|\.\.\\trbconv\.exe\|gpsbabel\|ogr2ogr\)\( .*\)\{0,1\}\)$/\1/p')
kinds=$(printf '%s\n' "${commands[@]}" | cut -d' ' -f1 | sort -u | tr '\n' ' ')
[ "$kinds" = '..\trb2asc.exe ..\trbconv.exe gpsbabel ogr2ogr ' ] ||
  { echo "README.txt: expected commands of trb2asc.exe, trbconv.exe, gpsbabel and ogr2ogr, found: $kinds"; exit 1; }
for command in "${commands[@]}"; do
  read -ra words <<<"$command"
  case ${words[0]} in
    '..\trb2asc.exe')
      rm -f "$folder/VexaTrackTail.asc"
      (cd "$folder" && setsid -w "$root/cmake/wine_run.sh" "${words[@]}" </dev/null >/dev/null)
      [ -s "$folder/VexaTrackTail.asc" ] || { echo "README.txt: $command converted nothing"; exit 1; }
      ;;
    '..\trbconv.exe')
      # Exit status 0, no message, and something converted: printed or a new file.
      before=$(ls -A "$folder")
      (cd "$folder" && setsid -w "$root/cmake/wine_run.sh" "${words[@]}" </dev/null \
        >"$scratch/readme.out" 2>"$scratch/readme.err") ||
        { echo "README.txt: $command failed"; cat "$scratch/readme.err"; exit 1; }
      [ ! -s "$scratch/readme.err" ] || { echo "README.txt: $command said:"; cat "$scratch/readme.err"; exit 1; }
      [ -s "$scratch/readme.out" ] || [ "$(ls -A "$folder")" != "$before" ] ||
        { echo "README.txt: $command converted nothing"; exit 1; }
      ;;
    *)
      for word in "${words[@]}"; do
        path=${word#*=}
        case $path in
          *\\*) [ -e "$folder/${path//\\//}" ] || { echo "README.txt: no $path in examples: $command"; exit 1; } ;;
        esac
      done
      if command -v "${words[0]}" >/dev/null; then
        (cd "$folder" && eval "${command//\\//}" >/dev/null)
      else
        echo "windows stage: ${words[0]} not installed; only its paths checked: $command"
      fi
      ;;
  esac
done
[ -s "$folder/track.gpx" ] || ! command -v gpsbabel >/dev/null || { echo "README.txt: no track.gpx"; exit 1; }
[ -s "$folder/track.geojson" ] || ! command -v ogr2ogr >/dev/null ||
  { echo "README.txt: no track.geojson"; exit 1; }
echo "windows stage: the ${#commands[@]} commands of README.txt work in its examples folder"
echo "windows stage: passed in ${SECONDS}s"
