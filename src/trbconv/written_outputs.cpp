#include "trbconv/written_outputs.h"

#include <stdint.h>

#include "io/file.h"
#include "trbconv/options.h"

namespace trb2asc {

namespace {

struct WrittenOutput {
  FileIdentity identity;
  FileStamp stamp;
};

// Open addressing over the records: a slot holds a record's number plus one, 0 when free.
// At least twice as many slots as records, so that probes stay short.
constexpr size_t kMaxSlots = size_t{1} << 19;
static_assert(kMaxSlots >= 2 * static_cast<size_t>(kMaxInputs), "room for every output");
constexpr size_t kMinSlots = 1024;

uint32_t gSlots[kMaxSlots];
WrittenOutput gRecords[kMaxInputs];
size_t gRecordCount = 0;
size_t gSlotMask = kMinSlots - 1;

size_t firstSlot(const FileIdentity& identity) {
  // splitmix64's finaliser: inode numbers come in runs, the slots must not.
  uint64_t x = identity.index * 0x9e3779b97f4a7c15u ^ identity.volume;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return static_cast<size_t>(x ^ (x >> 31)) & gSlotMask;
}

}  // namespace

void startWrittenOutputs(size_t outputs) {
  size_t slots = kMinSlots;
  while (slots < 2 * outputs && slots < kMaxSlots) {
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
  if (gRecordCount == static_cast<size_t>(kMaxInputs) || 2 * gRecordCount >= gSlotMask ||
      !stampOfPath(path, &record.identity, &record.stamp)) {
    return;
  }
  size_t slot = firstSlot(record.identity);
  while (gSlots[slot] != 0) {
    slot = (slot + 1) & gSlotMask;
  }
  gRecords[gRecordCount] = record;
  ++gRecordCount;
  gSlots[slot] = static_cast<uint32_t>(gRecordCount);
}

bool writtenByThisRun(const char* path) {
  WrittenOutput now;
  if (gRecordCount == 0 || !stampOfPath(path, &now.identity, &now.stamp)) {
    return false;
  }
  // Every record of this identity: an earlier one may be of a file since replaced.
  for (size_t slot = firstSlot(now.identity); gSlots[slot] != 0; slot = (slot + 1) & gSlotMask) {
    const WrittenOutput& record = gRecords[gSlots[slot] - 1];
    if (sameFile(record.identity, now.identity) && sameStamp(record.stamp, now.stamp)) {
      return true;
    }
  }
  return false;
}

}  // namespace trb2asc
