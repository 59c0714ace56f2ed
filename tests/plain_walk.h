// The coordinate text written the plainest way, line by line with the number formatting's
// own functions and a fresh record number per line: the form the program's in-place walk
// (writeAscText) is held to.
#ifndef TRB2ASC_TESTS_PLAIN_WALK_H_
#define TRB2ASC_TESTS_PLAIN_WALK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "track/decimal_format.h"
#include "track/fixed6_format.h"
#include "track/record_walk.h"
#include "track/track_store.h"

// Room for one line; a line is at most a few dozen characters.
inline constexpr std::size_t kLineBufferSize = 1000;

// Writes `<lon> , <lat> , "<n>"` (no line end) into out and returns its length.
// Both values must lie within +-kCoordinateLimit.
inline std::size_t formatPointLine(double longitude, double latitude, int recordNumber, char* out) {
  std::size_t length = trb2asc::formatFixed6(longitude, out);
  std::memcpy(out + length, " , ", 3);
  length += 3;
  length += trb2asc::formatFixed6(latitude, out + length);
  std::memcpy(out + length, " , \"", 4);
  length += 4;
  length += trb2asc::formatDecimal(static_cast<unsigned>(recordNumber), out + length);
  out[length++] = '"';
  return length;
}

struct PlainWalk {
  int lastRecord;
  std::string text;
};

// The walk of the store: the same records as the program examines, one line each.
inline PlainWalk plainWalk(const trb2asc::TrackStore& store, int32_t pointCount) {
  PlainWalk walk{trb2asc::walkedRecordCount(store, pointCount), ""};
  char line[kLineBufferSize];
  for (int i = 0; i < walk.lastRecord; ++i) {
    const trb2asc::TrackRecord record =
        trb2asc::readTrackRecord(store, static_cast<std::size_t>(i) * trb2asc::kRecordStride);
    if (trb2asc::isCoordinateInRange(record)) {
      walk.text.append(line, formatPointLine(record.longitude, record.latitude, i + 1, line));
      walk.text += "\r\n";
    }
  }
  return walk;
}

#endif  // TRB2ASC_TESTS_PLAIN_WALK_H_
