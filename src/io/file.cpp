// The file identity checks both platforms share; the identities come from the platform files.
#include "io/file.h"

namespace trb2asc {

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

bool isProtectedFile(const FileIdentity& candidate, const ProtectedInputs& inputs) {
  for (size_t i = 0; i < inputs.count; ++i) {
    const ProtectedInput& input = inputs.items[i];
    FileIdentity named;
    if (sameFile(candidate, input.identity) ||
        (identityOfPath(input.path, &named) && sameFile(candidate, named))) {
      return true;
    }
  }
  return false;
}

bool pathNamesProtectedFile(const char* path, const ProtectedInputs& inputs) {
  FileIdentity named;
  return identityOfPath(path, &named) && isProtectedFile(named, inputs);
}

}  // namespace trb2asc
