#include "track/record_walk.h"

#include <string.h>

#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

// Record starts must lie below this offset: kStoreCapacity less the coordinate bytes.
constexpr size_t kWalkLimit = static_cast<size_t>(kStoreCapacity) - kCoordinateBytes;
static_assert((kWalkLimit - 1) / kRecordStride + 1 == kMaxWalkRecords,
              "the walk's record limit follows from the store");

// The record number as the end of its line, counted up with each record instead of
// formatted anew: the digits, then `"` CR LF, copied as one fixed block.
struct NumberTail {
  char text[16];
  size_t digits;
};

constexpr char kTailEnd[] = "\"\r\n";
constexpr size_t kTailEndLength = sizeof kTailEnd - 1;

// Starts the count at 0 (the number before the first record).
void startCount(NumberTail* tail) {
  memset(tail->text, 0, sizeof tail->text);
  tail->text[0] = '0';
  memcpy(tail->text + 1, kTailEnd, kTailEndLength);
  tail->digits = 1;
}

// Adds one; nine times in ten only the last digit changes. A carry out of the first digit
// makes the number one digit longer; there is room for 13 digits, far more than needed.
void countUp(NumberTail* tail) {
  size_t at = tail->digits;
  while (at > 0 && tail->text[at - 1] == '9') {
    tail->text[--at] = '0';
  }
  if (at > 0) {
    ++tail->text[at - 1];
    return;
  }
  tail->text[0] = '1';
  tail->text[tail->digits] = '0';
  ++tail->digits;
  memcpy(tail->text + tail->digits, kTailEnd, kTailEndLength);
}

// Writes the whole line, CR LF included, and returns its end. Needs kLineRoom bytes.
char* writeLine(const TrackRecord& record, const NumberTail& number, char* out) {
  char* next = writeCoordinatePair(record.longitude, record.latitude, out);
  memcpy(next, " , \"", 4);
  next += 4;
  memcpy(next, number.text, sizeof number.text);
  return next + number.digits + kTailEndLength;
}

static_assert(kMaxFixed6Length + 3 + kMaxFixed6Length + 4 + sizeof(NumberTail{}.text) <= kLineRoom,
              "a line written in place fits its room");

}  // namespace

bool isCoordinateInRange(const TrackRecord& record) {
  // Latitude's lower bound is inclusive, longitude's exclusive; NaN fails every comparison.
  return record.latitude >= -kCoordinateLimit && record.latitude <= kCoordinateLimit &&
         record.longitude > -kCoordinateLimit && record.longitude <= kCoordinateLimit;
}

int walkedRecordCount(const TrackStore& store, int32_t pointCount) {
  // Only records whose coordinates were really loaded are examined: the zero bytes beyond
  // them are no points of the track.
  const size_t loaded = store.loadedBytes > 0 ? static_cast<size_t>(store.loadedBytes) : 0;
  size_t present = loaded >= kCoordinateBytes ? (loaded - kCoordinateBytes) / kRecordStride + 1 : 0;
  if (present > kMaxWalkRecords) {
    present = kMaxWalkRecords;
  }
  const size_t counted = pointCount >= 0 ? static_cast<size_t>(pointCount) + 1 : 1;
  return static_cast<int>(present < counted ? present : counted);
}

AscText writeAscText(const TrackStore& store, int32_t pointCount, char* text) {
  const int records = walkedRecordCount(store, pointCount);
  char* next = text;
  NumberTail tail;
  startCount(&tail);
  for (size_t i = 0, offset = 0; i < static_cast<size_t>(records); ++i, offset += kRecordStride) {
    countUp(&tail);
    const TrackRecord coordinates = readTrackRecord(store, offset);
    if (isCoordinateInRange(coordinates)) {
      next = writeLine(coordinates, tail, next);
    }
  }
  return AscText{static_cast<size_t>(next - text), records};
}

size_t collectTrackPoints(const TrackStore& store, int32_t pointCount, TrackPoint* points,
                          int* lastRecord) {
  const int records = walkedRecordCount(store, pointCount);
  size_t kept = 0;
  for (int i = 0; i < records; ++i) {
    const TrackRecord coordinates = readTrackRecord(store, static_cast<size_t>(i) * kRecordStride);
    if (isCoordinateInRange(coordinates)) {
      points[kept++] = TrackPoint{i + 1, coordinates.longitude, coordinates.latitude};
    }
  }
  *lastRecord = records;
  return kept;
}

}  // namespace trb2asc
