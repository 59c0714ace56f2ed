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
#include "formats/shown_name.h"
#include "formats/track_name.h"
#include "formats/track_summary.h"
#include "system/utf8.h"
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

namespace {

// Length of the valid UTF-8 character at bytes[i], or 0 when the byte starts none.
size_t sequenceLength(const char* bytes, size_t i, size_t size) {
  const Utf8Character character =
      decodeUtf8(reinterpret_cast<const unsigned char*>(bytes) + i, size - i);
  return character.status == Utf8Status::kCharacter ? character.length : 0;
}

}  // namespace

std::string validUtf8(const std::string& name) {
  std::string valid;
  for (size_t i = 0; i < name.size();) {
    const size_t length = sequenceLength(name.data(), i, name.size());
    if (length > 0) {
      valid.append(name, i, length);
      i += length;
    } else {
      valid.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return valid;
}

std::string shownPath(const char* path) {
  // Shown as trbconv shows names in its messages.
  std::string shown;
  const size_t size = strlen(path);
  for (size_t i = 0; i < size;) {
    char piece[kMaxShownPiece];
    size_t taken = 0;
    shown.append(piece, showNamePiece(path + i, size - i, piece, &taken));
    i += taken;
  }
  return shown;
}

namespace {

// Reads up to size bytes from the file's start; returns the count, or -1 after a read
// error (a short read that is not the file's end).
long readHead(const char* path, unsigned char* buffer, size_t size) {
  VSILFILE* file = VSIFOpenExL(path, "rb", TRUE);
  if (file == nullptr) {
    CPLError(CE_Failure, CPLE_OpenFailed, "%s: %s", shownPath(path).c_str(), VSIStrerror(errno));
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
    CPLError(CE_Failure, CPLE_FileIO, "%s: could not be read", shownPath(path).c_str());
    return -1;
  }
  return static_cast<long>(total);
}

}  // namespace

double trackLengthKm(const std::vector<TrbPoint>& points) {
  // The points hold the values of six-decimal texts, whose texts are those same texts,
  // so the summary measures what --info measures.
  std::vector<TrackPoint> track(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    track[i] = TrackPoint{points[i].record, points[i].longitude, points[i].latitude};
  }
  const TrackSummary summary =
      summarizeTrack(track.data(), track.size(), static_cast<int32_t>(track.size()), false);
  char kilometres[kMaxKilometresLength + 1];
  kilometres[formatKilometres(summary.lengthKm, kilometres)] = '\0';
  return CPLAtof(kilometres);
}

bool readTrbContent(const char* path, TrbContent* content) {
  std::unique_ptr<unsigned char[]> head(new (std::nothrow) unsigned char[kTrackTailReadSize]);
  std::unique_ptr<TrackStore> store(new (std::nothrow) TrackStore());
  std::unique_ptr<TrackPoint[]> points(new (std::nothrow) TrackPoint[kMaxWalkRecords]);
  if (!head || !store || !points) {
    CPLError(CE_Failure, CPLE_OutOfMemory, "%s: out of memory", shownPath(path).c_str());
    return false;
  }
  const std::string shown = shownPath(path);
  const long size = readHead(path, head.get(), kTrackTailReadSize);
  if (size < 0) {
    return false;
  }
  const LoadResult load = loadTrackTailFromBytes(head.get(), static_cast<size_t>(size), *store);
  if (load.overflow) {
    CPLError(CE_Warning, CPLE_AppDefined,
             "%s: only the first 65,535 bytes after the point count are read", shown.c_str());
  }
  const int records = walkedRecordCount(*store, load.pointCount);
  if (records == 0) {
    CPLError(CE_Warning, CPLE_AppDefined, "%s: no records", shown.c_str());
  }
  int lastRecord = 0;
  const size_t kept = collectTrackPoints(*store, load.pointCount, points.get(), &lastRecord);
  // The format has no magic number: random or zeroed bytes read as a track, and their
  // points at 0°,0° are what names such a file (as trbconv warns).
  const size_t atZero = countPointsAtZero(points.get(), kept);
  if (atZero > 0) {
    CPLError(CE_Warning, CPLE_AppDefined, "%s: %d point%s at 0\xc2\xb0,0\xc2\xb0 (no position?)",
             shown.c_str(), static_cast<int>(atZero), atZero == 1 ? "" : "s");
  }
  const size_t onGlobe = keepPointsOnGlobe(points.get(), kept, points.get());
  if (onGlobe < kept) {
    CPLError(CE_Warning, CPLE_AppDefined, "%s: %d point%s off the globe left out", shown.c_str(),
             static_cast<int>(kept - onGlobe), kept - onGlobe == 1 ? "" : "s");
  }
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
