// The file identity checks both platforms share; the identities come from the platform files.
#include "io/file.h"

namespace trb2asc {

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  // Two unknown identities never match each other.
  return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

int orderIdentities(const FileIdentity& a, const FileIdentity& b) {
  // Unknown identities sort first, and two unknown ones order as equal: an unknown a against a
  // known b gives -1.
  if (a.known != b.known) {
    return a.known ? 1 : -1;
  }
  if (!a.known || (a.volume == b.volume && a.index == b.index)) {
    return 0;
  }
  if (a.volume != b.volume) {
    return a.volume < b.volume ? -1 : 1;
  }
  return a.index < b.index ? -1 : 1;
}

bool isProtectedFile(const FileIdentity& candidate, const ProtectedInputs& inputs) {
  // The first count − sortedCount items are checked one by one; the sorted tail is searched by
  // halves. Example: with count 5 and sortedCount 3, items 0–1 are checked in turn and items 2–4
  // are searched.
  const size_t unsorted = inputs.count - inputs.sortedCount;
  if (candidate.known && inputs.sortedCount > 0) {
    const ProtectedInput* sorted = inputs.items + unsorted;
    size_t low = 0;
    size_t high = inputs.sortedCount;
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const int order = orderIdentities(sorted[middle].identity, candidate);
      if (order == 0) {
        return true;
      }
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
  }
  // Each of these inputs matches by its stored identity or by the file its path names now.
  // identityOfPath is false for a null path.
  for (size_t i = 0; i < unsorted; ++i) {
    const ProtectedInput& input = inputs.items[i];
    FileIdentity named;
    if (sameFile(candidate, input.identity) ||
        (identityOfPath(input.path, &named) && sameFile(candidate, named))) {
      return true;
    }
  }
  return false;
}

}  // namespace trb2asc
