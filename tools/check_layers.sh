#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a folder its layer may not use.
#   system            the system helpers: nothing else
#   io                files: system
#   track             the track model: io, system
#   formats           the output formats: track, system (never a file)
#   console           console output and key pause: system
#   trb2asc, trbconv  the front ends: every layer below, never each other
#   gdal              the GDAL driver plugin, a front end: formats, track, io, system
# Usage: tools/check_layers.sh [source root]
set -euo pipefail
root="${1:-$(dirname "$0")/../src}"

declare -A may_use=(
  [system]="system"
  [console]="console system"
  [io]="io system"
  [track]="track io system"
  [formats]="formats track system"
  [trb2asc]="trb2asc track io console system"
  [trbconv]="trbconv formats track io console system"
  [gdal]="gdal formats track io system"
)

status=0
checked=0
# A new folder must be given its place before it is checked.
for folder in "$root"/*/; do
  name=$(basename "$folder")
  if [ -z "${may_use[$name]+set}" ]; then
    echo "layer violation: src/$name/ is no known layer (add it to tools/check_layers.sh)"
    status=1
  fi
done
for layer in "${!may_use[@]}"; do
  [ -d "$root/$layer" ] || continue
  allowed=" ${may_use[$layer]} "
  while IFS= read -r file; do
    checked=$((checked + 1))
    # Includes are named from src/, so that a relative path cannot slip past the check.
    if grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.' "$file"; then
      echo "layer violation: $file includes a relative path"
      status=1
    fi
    # Every quoted include that names a folder: "line:folder".
    while IFS=: read -r line folder; do
      if [[ "$allowed" != *" $folder "* ]]; then
        echo "layer violation: $file:$line includes $folder/ from the $layer layer"
        status=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z0-9_]*/' "$file" |
               sed 's/^\([0-9]*\):[^"]*"\([a-z0-9_]*\)\/.*/\1:\2/' || true)
  done < <(find "$root/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
if [ "$checked" -eq 0 ]; then
  echo "layers: no source files under $root"
  exit 1
fi
[ "$status" -eq 0 ] && echo "layers: $checked files, each includes only the layers it may use"
exit "$status"
