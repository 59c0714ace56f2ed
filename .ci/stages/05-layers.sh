#!/usr/bin/env bash
# Layers: formats -> track -> io -> system and console -> system, and the front ends never
# use each other. The check must also fail where it should: each planted include below is refused.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/check_layers.sh src

planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
for plant in "track/track_store.cpp:console/console_output.h" \
             "track/record_walk.cpp:trb2asc/run_sequence.h" \
             "track/track_loader.cpp:formats/text_block.h" \
             "io/file.cpp:track/track_store.h" \
             "formats/csv_writer.cpp:io/file.h" \
             "formats/kml_writer.cpp:console/console_output.h" \
             "console/console_output.cpp:track/track_store.h" \
             "system/write_all_posix.cpp:console/console_output.h" \
             "trbconv/batch.cpp:trb2asc/run_sequence.h" \
             "trb2asc/run_sequence.cpp:trbconv/batch.h" \
             "gdal/trb_driver.cpp:trbconv/batch.h" \
             "gdal/trb_layer.cpp:console/console_output.h" \
             "trbconv/batch.cpp:gdal/trb_driver.h" \
             "track/track_store.cpp:../console/console_output.h"; do
  rm -rf "$planted/src" && cp -r src "$planted/src"
  echo "#include \"${plant#*:}\"" >>"$planted/src/${plant%%:*}"
  if bash tools/check_layers.sh "$planted/src" >/dev/null; then
    echo "layer check passed a planted include: $plant"
    exit 1
  fi
done
echo "layer check refuses each planted include"
