// Writes the fuzz seed corpus from the project's own synthetic tracks:
// make_fuzz_seeds <conversion-dir> <fixed6-dir> <trbconv-dir>. The committed seeds came
// from it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "track_generator.h"

namespace {

// Opens in binary mode so the bytes land unchanged; fclose is checked as well, because a buffered
// write error can first show there, and either failure prints the path and returns false.
bool writeSeed(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "%s could not be created\n", path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "%s could not be written\n", path.c_str());
    return false;
  }
  return true;
}

// Lays out the IEEE 754 bits of the double least significant byte first, by shifting the integer,
// so the result does not depend on the host's byte order; 1.0 (bits 0x3FF0000000000000) gives 00
// 00 00 00 00 00 F0 3F.
std::string doubleBytes(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string out;
  for (int i = 0; i < 8; ++i) {
    out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  return out;
}

// One file of fuzz_trbconv's input: name length, name, three-byte length, content.
std::string trbconvFile(const std::string& name, const std::string& content) {
  // The name length must fit the one length byte, so a name of at most 255 bytes is read back
  // whole.
  std::string out(1, static_cast<char>(name.size()));
  out += name;
  // Three bytes, least significant first, as fuzz_trbconv reads them: a content of 1000 bytes
  // (0x3E8) gives E8 03 00.
  for (int i = 0; i < 3; ++i) {
    out.push_back(static_cast<char>((content.size() >> (8 * i)) & 0xFF));
  }
  return out + content;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 for wrong usage, 1 when any seed could not be written, 0 otherwise.
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <conversion-dir> <fixed6-dir> <trbconv-dir>\n");
    return 2;
  }
  // The three directories must already exist; only the files inside them are created.
  const std::string conversion = std::string(argv[1]) + "/";
  const std::string fixed6 = std::string(argv[2]) + "/";
  const std::string trbconv = std::string(argv[3]) + "/";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();

  // Points no real track holds: NaN, infinities, the smallest subnormal, negative zero, values
  // beyond ±360, and 0.0000005 and 359.9999995, which lie exactly halfway between steps of the
  // sixth decimal.
  const std::vector<TrackPoint> special = {{nan, 1.5},
                                           {1.5, nan},
                                           {inf, 1.5},
                                           {1.5, -inf},
                                           {tiny, -tiny},
                                           {360, 360},
                                           {-360, -360},
                                           {-360, 10},
                                           {10, -360},
                                           {400, 5},
                                           {-0.0, -0.0},
                                           {12.0078125, 0.0000005},
                                           {359.9999995, -176.7796825},
                                           {-77.123456789, 0.0000004},
                                           {0x1p-4, 0x1p-17},
                                           {0x1p-30, -0x1p-31}};

  // With &= every seed is still attempted after one fails, and the status reports any failure.
  bool ok = true;
  ok &= writeSeed(conversion + "empty", std::string());
  ok &= writeSeed(conversion + "header_only_204", trackTailBytes(5, {}));
  ok &= writeSeed(conversion + "one_data_byte_205", trackTailBytes(0, {}) + std::string(1, '\x40'));
  ok &= writeSeed(conversion + "count2_two_records", trackTailBytes(2, {{10.5, 20.25}, {400, 5}}));
  ok &= writeSeed(conversion + "count_negative",
                  trackTailBytes(-1, wanderingTrack(3, 7u, -33.9, 151.2)));
  // The stated count is far above the ten records that follow it.
  ok &= writeSeed(conversion + "count_max",
                  trackTailBytes(INT32_MAX, wanderingTrack(10, 11u, 64.1, -21.9)));
  ok &= writeSeed(conversion + "nan_inf_subnormal_values",
                  trackTailBytes(static_cast<int32_t>(special.size()), special));
  ok &= writeSeed(conversion + "wandering_40",
                  trackTailBytes(40, wanderingTrack(40, 20090518u, 47.376887, 8.545123)));
  // One record more than the store holds: the overflow path and the 1,365-record limit.
  ok &= writeSeed(conversion + "store_overflow",
                  trackTailBytes(1400, wanderingTrack(1366, 5u, -0.001, 179.99)));

  // Each value becomes an eight-byte seed; 360.00000000000006 is the next double above 360.
  const double values[] = {12.0078125,    0.0000005, 359.9999995, -176.7796825,
                           -77.123456789, 0.0000004, -0.0,        360.0,
                           -360.0,        0x1p-4,    0x1p-17,     0x1p-30,
                           tiny,          nan,       -inf,        360.00000000000006};
  // The seeds are named value_0 to value_15, in array order.
  int index = 0;
  for (double value : values) {
    ok &= writeSeed(fixed6 + "value_" + std::to_string(index++), doubleBytes(value));
  }

  // trbconv's run: one plain track; two full stores far south-west (the widest numbers)
  // named with the bytes each escape widens most; a track across the 180th meridian; and
  // five files at once, among them an empty one, one off the globe and an overflow.
  const std::string wandering = trackTailBytes(40, wanderingTrack(40, 20090518u, 47.4, 8.5));
  const std::string full = trackTailBytes(1365, wanderingTrack(1365, 3u, -89.9, -179.9));
  const std::string dateLine = trackTailBytes(6, {{-17.8, 179.97},
                                                  {-17.81, 179.99},
                                                  {-17.82, -179.99},
                                                  {-17.83, -179.97},
                                                  {-17.84, 179.98},
                                                  {-17.85, -179.98}});
  ok &= writeSeed(trbconv + "one_track", trbconvFile("trip.trb", wandering));
  // The names are 200 and 255 bytes long, the most one length byte allows.
  ok &= writeSeed(trbconv + "two_full_stores_wide_names",
                  trbconvFile(std::string(200, '"'), full) +
                      trbconvFile(std::string(200, '\x01') + std::string(55, '\xff'), full));
  ok &= writeSeed(trbconv + "across_the_date_line", trbconvFile("fiji", dateLine));
  // The name "a.trb" comes twice: the fuzzer writes both to one path, so the last content wins and
  // four distinct files remain, and the -d run sees two inputs with one name.
  ok &= writeSeed(
      trbconv + "five_files",
      trbconvFile("a.trb", wandering) + trbconvFile("empty.trb", std::string()) +
          trbconvFile("-x y\t\n.kml", trackTailBytes(2, {{10.5, 20.25}, {400, 5}})) +
          trbconvFile("over", trackTailBytes(1400, wanderingTrack(1366, 5u, -0.001, 179.99))) +
          trbconvFile("a.trb", dateLine));
  return ok ? 0 : 1;
}
