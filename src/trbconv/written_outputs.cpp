#include "trbconv/written_outputs.h"

#include <stdint.h>

#include "io/file.h"
#include "trbconv/options.h"

namespace trb2asc {

namespace {

// 24 bytes an output: the memory of a run grows with its inputs, so it is kept small.
struct WrittenOutput {
  uint64_t volume;
  uint64_t index;
  uint64_t stamp;  // digestOf the file's stamp
};

// Open addressing over the records: a slot holds a record's number plus one, 0 when free.
// At most three quarters of the slots are used, so that probes stay short.
constexpr size_t kMaxSlots = size_t{1} << 19;
static_assert(kMaxSlots / 4 * 3 >= static_cast<size_t>(kMaxInputs), "room for every output");
constexpr size_t kMinSlots = 1024;

uint32_t gSlots[kMaxSlots];
WrittenOutput gRecords[kMaxInputs];
size_t gRecordCount = 0;
size_t gSlotMask = kMinSlots - 1;

// splitmix64's finaliser: inode numbers come in runs, the slots must not.
uint64_t mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return x ^ (x >> 31);
}

size_t firstSlot(uint64_t volume, uint64_t index) {
  return static_cast<size_t>(mix(index * 0x9e3779b97f4a7c15u ^ volume)) & gSlotMask;
}

// One number for a stamp: two different stamps give the same one by a 1 in 2^64 chance.
uint64_t digestOf(const FileStamp& stamp) {
  return mix(mix(static_cast<uint64_t>(stamp.changed) ^ mix(stamp.size)) ^
             static_cast<uint64_t>(stamp.created));
}

// The output at path as a record; false when it has no identity.
bool recordOf(const char* path, WrittenOutput* record) {
  FileIdentity identity;
  FileStamp stamp;
  if (!stampOfPath(path, &identity, &stamp) || !identity.known) {
    return false;
  }
  *record = WrittenOutput{identity.volume, identity.index, digestOf(stamp)};
  return true;
}

}  // namespace

void startWrittenOutputs(size_t outputs) {
  size_t slots = kMinSlots;
  while (slots / 4 * 3 < outputs && slots < kMaxSlots) {
    slots *= 2;
  }
  for (size_t i = 0; i < slots; ++i) {
    gSlots[i] = 0;
  }
  gSlotMask = slots - 1;
  gRecordCount = 0;
}

void noteWrittenOutput(const char* path) {
  WrittenOutput record;
  if (gRecordCount == static_cast<size_t>(kMaxInputs) || gRecordCount >= (gSlotMask + 1) / 4 * 3 ||
      !recordOf(path, &record)) {
    return;
  }
  size_t slot = firstSlot(record.volume, record.index);
  while (gSlots[slot] != 0) {
    slot = (slot + 1) & gSlotMask;
  }
  gRecords[gRecordCount] = record;
  ++gRecordCount;
  gSlots[slot] = static_cast<uint32_t>(gRecordCount);
}

bool writtenByThisRun(const char* path) {
  WrittenOutput now;
  if (gRecordCount == 0 || !recordOf(path, &now)) {
    return false;
  }
  // Every record of this identity: an earlier one may be of a file since replaced.
  for (size_t slot = firstSlot(now.volume, now.index); gSlots[slot] != 0;
       slot = (slot + 1) & gSlotMask) {
    const WrittenOutput& record = gRecords[gSlots[slot] - 1];
    if (record.volume == now.volume && record.index == now.index && record.stamp == now.stamp) {
      return true;
    }
  }
  return false;
}

}  // namespace trb2asc
