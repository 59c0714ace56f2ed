// Micro-benchmarks of the conversion's inner steps: the six-decimal text, the coordinate
// pair of a line against the printf line it replaces, and the walk of a full store into
// its text block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "track/fixed6_format.h"
#include "track/record_walk.h"
#include "track/track_store.h"
#include "track_generator.h"

using trb2asc::formatFixed6;
using trb2asc::kAscTextCapacity;
using trb2asc::kDataOffset;
using trb2asc::kLineRoom;
using trb2asc::kMaxFixed6Length;
using trb2asc::kStoreCapacity;
using trb2asc::TrackStore;
using trb2asc::writeAscText;
using trb2asc::writeCoordinatePair;

namespace {

constexpr int kFullStoreRecords = 1365;

const std::vector<TrackPoint>& samplePoints() {
  static const std::vector<TrackPoint> points =
      wanderingTrack(kFullStoreRecords, 20090518u, 47.376887, 8.545123);
  return points;
}

void formatFixed6Values(benchmark::State& state) {
  const std::vector<TrackPoint>& points = samplePoints();
  char out[kMaxFixed6Length];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatFixed6(points[i].longitude, out));
    benchmark::ClobberMemory();
    i = i + 1 == points.size() ? 0 : i + 1;
  }
}
BENCHMARK(formatFixed6Values);

void writeCoordinatePairValues(benchmark::State& state) {
  const std::vector<TrackPoint>& points = samplePoints();
  char line[kLineRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    const TrackPoint& p = points[i];
    benchmark::DoNotOptimize(writeCoordinatePair(p.longitude, p.latitude, line));
    benchmark::ClobberMemory();
    i = i + 1 == points.size() ? 0 : i + 1;
  }
}
BENCHMARK(writeCoordinatePairValues);

// The line as printf would write it, on the same values (its digits differ in some
// rows; only the cost is compared here).
void snprintfPointLineValues(benchmark::State& state) {
  const std::vector<TrackPoint>& points = samplePoints();
  char line[1000];
  std::size_t i = 0;
  for (auto _ : state) {
    const TrackPoint& p = points[i];
    benchmark::DoNotOptimize(std::snprintf(line, sizeof line, "%f , %f , \"%d\"", p.longitude,
                                           p.latitude, static_cast<int>(i + 1)));
    benchmark::ClobberMemory();
    i = i + 1 == points.size() ? 0 : i + 1;
  }
}
BENCHMARK(snprintfPointLineValues);

// Every record of a full store is examined and kept: 1,365 lines per iteration.
void walkFullStore(benchmark::State& state) {
  const std::string file = trackTailBytes(kFullStoreRecords, samplePoints());
  static TrackStore store;
  std::memcpy(store.bytes, file.data() + kDataOffset, file.size() - kDataOffset);
  store.loadedBytes = kStoreCapacity;
  static char text[kAscTextCapacity];
  std::size_t length = 0;
  for (auto _ : state) {
    length = writeAscText(store, kFullStoreRecords, text).length;
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFullStoreRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}
BENCHMARK(walkFullStore);

}  // namespace

BENCHMARK_MAIN();
