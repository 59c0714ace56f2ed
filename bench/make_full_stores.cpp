// Writes the batch benchmark's inputs: COUNT different full stores (each like
// make_full_store's: 1,365 records, all kept, 65,535 data bytes) named t00001.trb,
// t00002.trb, ... in DIRECTORY, each track starting elsewhere on the globe so that the
// texts differ in their widths too. With NAMES above COUNT, the further names are hard
// links to those files in turn: the memory measurement needs many names, not many bytes.
// Usage: make_full_stores DIRECTORY COUNT [NAMES]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "track_generator.h"

namespace {

// A number from the file's index alone, so that the same COUNT gives the same files.
uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

double unit(uint32_t x) {
  return (x >> 8) * (1.0 / 16777216.0);
}

std::string nameOf(const char* directory, long index, std::size_t digits) {
  std::string number = std::to_string(index);
  if (number.size() < digits) {
    number.insert(0, digits - number.size(), '0');
  }
  return std::string(directory) + "/t" + number + ".trb";
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  const long names = argc > 3 ? std::strtol(argv[3], nullptr, 10) : count;
  if (argc < 3 || argc > 4 || count < 1 || names < count || names > 9999999) {
    std::fprintf(stderr, "usage: make_full_stores DIRECTORY COUNT [NAMES]\n");
    return 2;
  }
  const char* directory = argv[1];
  std::size_t digits = 5;
  for (long limit = 100000; names >= limit; limit *= 10) {
    ++digits;
  }
  const int kRecords = 1365;
  const std::size_t kDataBytes = 65535;
  for (long i = 1; i <= count; ++i) {
    const uint32_t key = mix(static_cast<uint32_t>(i));
    // Latitudes within 70 degrees of the equator, longitudes anywhere but the last two
    // degrees: a track of 1,365 short steps stays well inside the kept range.
    const double latitude = -70.0 + 140.0 * unit(key);
    const double longitude = -178.0 + 356.0 * unit(mix(key));
    std::string bytes =
        trackTailBytes(kRecords, wanderingTrack(kRecords, key | 1u, latitude, longitude));
    bytes.resize(204 + kDataBytes, '\0');
    if (writeTrackTailFile(nameOf(directory, i, digits).c_str(), bytes) != 0) {
      return 1;
    }
  }
  for (long i = count + 1; i <= names; ++i) {
    const std::string target = nameOf(directory, (i - 1) % count + 1, digits);
    const std::string link = nameOf(directory, i, digits);
    if (::link(target.c_str(), link.c_str()) != 0) {
      std::perror(link.c_str());
      return 1;
    }
  }
  return 0;
}
