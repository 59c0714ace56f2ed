#!/usr/bin/env bash
# Runs the Windows trbconv.exe (under Wine) and the Linux trbconv on the same inputs, with
# file names no single ANSI code page holds (Latin with umlauts, CJK), and requires the
# same results: exit status, standard output and every file left behind byte for byte,
# and the same messages (their lines ended by CR LF on Windows, as its C library ends
# text lines). Line ends of the data are the format's own on both (CR LF for asc and
# csv, LF for the others), so byte equality also covers them.
# Usage: trbconv_windows_parity.sh LINUX_TRBCONV WINDOWS_TRBCONV_EXE MAKE_EDGE_TRACK SAMPLE
set -euo pipefail

linux_bin=$(realpath "$1")
windows_exe=$(realpath "$2")
make_edge=$(realpath "$3")
sample=$(realpath "$4")
wine_run=$(realpath "$(dirname "$0")/../../cmake/wine_run.sh")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

latin='Zürich-Süd'
cjk='東京駅'
"$make_edge" "$work/edge.trb"
edge="$work/edge.trb"

failures=0
cases=0

# The files under DIRECTORY, one path per line, sorted.
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }

# run_case NAME SETUP [ARGUMENTS...]: SETUP fills the current directory with the inputs.
# The argument `@stdin:FILE` (first) feeds FILE through a pipe to standard input.
run_case() {
  local name=$1 setup=$2
  shift 2
  local feed=/dev/null
  if [[ ${1:-} == @stdin:* ]]; then
    feed=${1#@stdin:}
    shift
  fi
  cases=$((cases + 1))
  local side status
  declare -A statuses
  for side in linux windows; do
    mkdir -p "$work/$name/$side"
    (cd "$work/$name/$side" && "$setup")
    local command=("$linux_bin")
    [ "$side" = linux ] || command=("$wine_run" "$windows_exe")
    status=0
    (cd "$work/$name/$side" &&
      cat "$feed" | setsid timeout 60 "${command[@]}" "$@" >"$work/$name/$side.out" \
        2>"$work/$name/$side.err") || status=$?
    statuses[$side]=$status
  done

  local problems=()
  [ "${statuses[linux]}" != 124 ] && [ "${statuses[windows]}" != 124 ] ||
    problems+=("a run did not end")
  [ "${statuses[linux]}" = "${statuses[windows]}" ] ||
    problems+=("exit status ${statuses[linux]} (Linux) vs ${statuses[windows]} (Windows)")
  cmp -s "$work/$name/linux.out" "$work/$name/windows.out" || problems+=("standard output differs")
  # Messages are text: Windows ends their lines with CR LF, as its C library does.
  grep -q $'\r' "$work/$name/linux.err" && problems+=("CR in Linux messages")
  [ "$(grep -c $'\r$' "$work/$name/windows.err")" = "$(wc -l <"$work/$name/windows.err")" ] ||
    problems+=("Windows message lines not ended by CR LF")
  tr -d '\r' <"$work/$name/windows.err" | cmp -s "$work/$name/linux.err" - ||
    problems+=("standard error differs")
  local files_linux files_windows
  files_linux=$(listing "$work/$name/linux")
  files_windows=$(listing "$work/$name/windows")
  if [ "$files_linux" != "$files_windows" ]; then
    problems+=("files differ: [${files_linux//$'\n'/ }] vs [${files_windows//$'\n'/ }]")
  else
    local file
    while IFS= read -r file; do
      cmp -s "$work/$name/linux/$file" "$work/$name/windows/$file" || problems+=("$file differs")
    done <<<"$files_linux"
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "same  $name (exit ${statuses[linux]})"
  else
    failures=$((failures + 1))
    echo "DIFF  $name: ${problems[*]}"
    for side in linux windows; do
      echo "  $side: standard error:"; head -n 4 "$work/$name/$side.err" | sed 's/^/    /'
      echo "  $side: standard output:"; head -c 64 "$work/$name/$side.out" | od -c | sed 's/^/    /'
    done
  fi
}

with_named() { cp "$sample" "$latin.trb"; cp "$sample" "$cjk.trb"; cp "$edge" edge.trb; mkdir out; }
with_folders() {
  mkdir -p "Straße/$cjk" "Ausgabe-Ärger"
  cp "$sample" "Straße/$cjk/$latin.trb"
  cp "$edge" "Straße/$cjk.trb"
}
with_old_outputs() {
  with_named
  printf 'old text that stays\r\n' >"$latin.csv"
  printf 'old picture\n' >"$cjk.svg"
}

for format in asc csv gpx kml geojson svg; do
  run_case "sample_$format" with_named -f "$format" "$latin.trb"
  run_case "edge_$format" with_named "--format=$format" edge.trb
done
# Several inputs, one track each, named after the file: the names as UTF-8, escaped per format.
for format in csv gpx kml geojson svg; do
  run_case "several_$format" with_named "-f$format" "$latin.trb" "$cjk.trb" edge.trb
done
# Named outputs: the format from the extension, an old output replaced whole.
run_case output_named_csv with_old_outputs -o "$latin.csv" "$latin.trb" "$cjk.trb"
run_case output_named_svg with_old_outputs "$cjk.trb" --output "$cjk.svg"
run_case output_in_folders with_folders -o "Ausgabe-Ärger/$cjk.gpx" "Straße/$cjk/$latin.trb"
# One output per input, named after it.
run_case directory_asc with_named -d out "$latin.trb" "$cjk.trb" edge.trb
run_case directory_geojson with_folders -f geojson -d "Ausgabe-Ärger" "Straße/$cjk/$latin.trb" \
  "Straße/$cjk.trb"
run_case info with_named --info "$latin.trb" "$cjk.trb" edge.trb
run_case standard_input with_named "@stdin:$sample" -f csv -
run_case standard_input_among_files with_named "@stdin:$edge" -f gpx "$cjk.trb" - "$latin.trb"
# Failures: one error line each, the other inputs still converted.
run_case missing_input with_named -f csv "$latin.trb" "Genève.trb" "$cjk.trb"
run_case missing_only_input with_named "Genève.trb"
run_case output_names_an_input with_named -f csv -o "$latin.trb" "$cjk.trb" "$latin.trb"
run_case directory_collision with_folders -d "Ausgabe-Ärger" "Straße/$cjk.trb" "Straße/$cjk/$latin.trb" \
  "Straße/$cjk.trb"
run_case output_directory_missing with_named -o "Nirgendwo/$latin.asc" "$latin.trb"
run_case output_is_a_directory with_folders -o "Ausgabe-Ärger" "Straße/$cjk.trb"
# Usage errors: status 2, one line, nothing read or written.
run_case unknown_format with_named -f shp "$latin.trb"
run_case no_input with_named -f csv
run_case asc_of_several with_named -o "$latin.asc" "$latin.trb" "$cjk.trb"
run_case unknown_option with_named --frmat=csv "$latin.trb"
run_case unknown_option_in_cluster with_named --info -xq "$latin.trb"
run_case argument_to_a_flag with_named --info=yes "$latin.trb"
run_case missing_argument with_named "$latin.trb" -o
run_case missing_long_argument with_named "$latin.trb" --output
run_case version with_named --version

# Identical is not enough: the runs must really have converted, under the names given.
expect() { "$@" || { echo "not as expected: $*"; failures=$((failures + 1)); }; }
expect [ "$(grep -c $'\r$' "$work/sample_csv/windows.out")" = 401 ]
expect grep -q "<name>$latin</name>" "$work/several_gpx/windows.out"
expect grep -q "<name>$cjk</name>" "$work/several_gpx/windows.out"
expect [ -s "$work/directory_asc/windows/out/$latin.asc" ]
expect [ -s "$work/directory_asc/windows/out/$cjk.asc" ]
expect [ -s "$work/directory_geojson/windows/Ausgabe-Ärger/$latin.geojson" ]
expect grep -q "^$cjk.trb	" "$work/info/windows.out"
expect [ "$(wc -l <"$work/missing_input/windows.err")" = 1 ]
expect grep -q "^$latin,1," "$work/missing_input/windows.out"
expect grep -q "^$cjk,1," "$work/missing_input/windows.out"
expect [ "$(wc -l <"$work/unknown_format/windows.err")" = 1 ]
expect cmp -s "$sample" "$work/output_names_an_input/windows/$latin.trb"
expect grep -q '^old picture$' "$work/output_named_svg/linux/$cjk.svg" -v
for format in gpx kml geojson svg; do
  expect [ "$(grep -c $'\r' "$work/edge_$format/windows.out")" = 0 ]
done

# A closed pipe on standard output ends the run at once and quietly: status 1 on
# Windows (a signal on Linux), no message, no file left.
mkdir "$work/closed_pipe"
cp "$sample" "$work/closed_pipe/$latin.trb"
pipe_status=$(cd "$work/closed_pipe" && python3 - "$wine_run" "$windows_exe" "$latin.trb" <<'EOF'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
run = subprocess.run(sys.argv[1:] + ["-f", "csv"], stdin=subprocess.DEVNULL, stdout=write_end,
                     stderr=subprocess.PIPE, timeout=60)
print(run.returncode, len(run.stderr))
EOF
)
cases=$((cases + 1))
if [ "$pipe_status" = "1 0" ] && [ "$(listing "$work/closed_pipe")" = "./$latin.trb" ]; then
  echo "same  closed_pipe (exit 1, no message)"
else
  echo "DIFF  closed_pipe: status and message bytes $pipe_status"
  failures=$((failures + 1))
fi

echo "$((cases - failures)) of $cases cases alike"
[ "$failures" -eq 0 ]
