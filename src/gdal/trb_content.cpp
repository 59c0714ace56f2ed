#include "gdal/trb_content.h"

#include <errno.h>
#include <math.h>
#include <string.h>

#include <memory>
#include <new>

#include "cpl_error.h"
#include "cpl_string.h"
#include "cpl_vsi.h"
#include "formats/globe_filter.h"
#include "formats/track_name.h"
#include "formats/track_summary.h"
#include "track/fixed6_format.h"
#include "track/record_walk.h"
#include "track/track_bytes_loader.h"

namespace trb2asc {

double fixed6Value(double value) {
  const int32_t millionths = fixed6Millionths(value);
  if (millionths == 0) {
    return signbit(value) ? -0.0 : 0.0;
  }
  // An integer over a power of ten, both exact: the double nearest the decimal text.
  return static_cast<double>(millionths) / 1e6;
}

std::string validUtf8(const std::string& name) {
  std::string valid;
  const size_t size = name.size();
  const char* bytes = name.data();
  for (size_t i = 0; i < size;) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead < 0x80                  ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length > 0 && i + length <= size &&
        CPLIsUTF8(bytes + i, static_cast<int>(length))) {
      valid.append(bytes + i, length);
      i += length;
    } else {
      valid.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return valid;
}

namespace {

// Reads up to size bytes from the file's start; returns the count, or -1 after a read
// error (a short read that is not the file's end).
long readHead(const char* path, unsigned char* buffer, size_t size) {
  VSILFILE* file = VSIFOpenExL(path, "rb", TRUE);
  if (file == nullptr) {
    CPLError(CE_Failure, CPLE_OpenFailed, "%s: %s", path, VSIStrerror(errno));
    return -1;
  }
  size_t total = 0;
  while (total < size) {
    const size_t got = VSIFReadL(buffer + total, 1, size - total, file);
    total += got;
    if (got == 0) {
      break;
    }
  }
  const bool failed = total < size && VSIFEofL(file) == 0;
  VSIFCloseL(file);
  if (failed) {
    CPLError(CE_Failure, CPLE_FileIO, "%s: could not be read", path);
    return -1;
  }
  return static_cast<long>(total);
}

}  // namespace

bool readTrbContent(const char* path, TrbContent* content) {
  std::unique_ptr<unsigned char[]> head(new (std::nothrow) unsigned char[kTrackTailReadSize]);
  std::unique_ptr<TrackStore> store(new (std::nothrow) TrackStore());
  std::unique_ptr<TrackPoint[]> points(new (std::nothrow) TrackPoint[kMaxWalkRecords]);
  if (!head || !store || !points) {
    CPLError(CE_Failure, CPLE_OutOfMemory, "%s: out of memory", path);
    return false;
  }
  const long size = readHead(path, head.get(), kTrackTailReadSize);
  if (size < 0) {
    return false;
  }
  const LoadResult load = loadTrackTailFromBytes(head.get(), static_cast<size_t>(size), *store);
  if (load.overflow) {
    CPLError(CE_Warning, CPLE_AppDefined,
             "%s: only the first 65,535 bytes after the point count are read", path);
  }
  const int records = walkedRecordCount(*store, load.pointCount);
  if (records == 0) {
    CPLError(CE_Warning, CPLE_AppDefined, "%s: no records", path);
  }
  int lastRecord = 0;
  const size_t kept = collectTrackPoints(*store, load.pointCount, points.get(), &lastRecord);
  const TrackSummary summary = summarizeTrack(points.get(), kept, records, load.overflow);
  const size_t onGlobe = keepPointsOnGlobe(points.get(), kept, points.get());
  if (onGlobe < kept) {
    CPLError(CE_Warning, CPLE_AppDefined, "%s: %d point%s off the globe left out", path,
             static_cast<int>(kept - onGlobe), kept - onGlobe == 1 ? "" : "s");
  }
  char kilometres[kMaxKilometresLength + 1];
  kilometres[formatKilometres(summary.lengthKm, kilometres)] = '\0';
  content->lengthKm = CPLAtof(kilometres);
  const TextView name = trackNameOf(path, kNativePathStyle);
  content->name = validUtf8(std::string(name.text, name.length));
  content->points.resize(onGlobe);
  for (size_t i = 0; i < onGlobe; ++i) {
    content->points[i] = TrbPoint{points[i].record, fixed6Value(points[i].longitude),
                                  fixed6Value(points[i].latitude)};
  }
  return true;
}

}  // namespace trb2asc
