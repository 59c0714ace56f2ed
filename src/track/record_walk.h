// Record walk: reads the records of the track store in order, numbers every one it
// examines, drops those outside the coordinate range, and turns the kept ones into the
// coordinate text or into track points. Touches no file.
#ifndef TRB2ASC_TRACK_RECORD_WALK_H_
#define TRB2ASC_TRACK_RECORD_WALK_H_

#include <stddef.h>
#include <stdint.h>

#include "track/track_point.h"
#include "track/track_store.h"

namespace trb2asc {

// Most records a walk examines: the record starts below store offset 65,519.
inline constexpr size_t kMaxWalkRecords = 1365;

// Longest line of the coordinate text, CR LF included:
// `-360.000000 , -360.000000 , "1365"` and CR LF.
inline constexpr size_t kMaxAscLineLength = 36;

// Room the walk needs after a line's start while it writes the line in place (it writes
// whole blocks past the line's end, which the next line overwrites).
inline constexpr size_t kLineRoom = 48;

// Room for the coordinate text of any store.
inline constexpr size_t kAscTextCapacity = (kMaxWalkRecords - 1) * kMaxAscLineLength + kLineRoom;

// True when the record is kept: latitude in [-360, 360] and longitude in (-360, 360].
// NaN in either value drops it.
bool isCoordinateInRange(const TrackRecord& record);

// How many records a walk of `store` examines: those whose 16 coordinate bytes lie wholly
// inside the loaded bytes and that start below store offset 65,519, up to and including
// the first whose number (from 1) exceeds pointCount, so at most kMaxWalkRecords, and
// one for a negative count (none when no whole record was loaded). This is also the
// number of the last record examined.
int walkedRecordCount(const TrackStore& store, int32_t pointCount);

// The text and the last record of a walk.
struct AscText {
  size_t length;   // bytes written to the text block
  int lastRecord;  // number of the last record examined (0 when none was)
};

// Writes the coordinate text of the walk into text, which has kAscTextCapacity bytes:
// for each kept record `<lon> , <lat> , "<n>"` and CR LF, with the six-decimal texts of
// formatFixed6 and the record's number n. Bytes beyond the returned length may be
// overwritten too. The store is only read.
AscText writeAscText(const TrackStore& store, int32_t pointCount, char* text);

// The same walk, keeping the points instead of their text: fills points (room for
// kMaxWalkRecords) with the kept records in order and returns how many were kept.
// *lastRecord receives the number of the last record examined.
size_t collectTrackPoints(const TrackStore& store, int32_t pointCount, TrackPoint* points,
                          int* lastRecord);

}  // namespace trb2asc

#endif  // TRB2ASC_TRACK_RECORD_WALK_H_
