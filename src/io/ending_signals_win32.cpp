// Windows has no ending signals to catch: Ctrl-C and a closed console end the process
// without running its code, so a temporary file may stay (named .NAME.XXXXXX beside the
// output, which keeps its old content). Nothing to hold or to register.
#include "io/file.h"
#include "io/output_platform.h"

namespace trb2asc {

void holdEndingSignals() {}
void releaseEndingSignals() {}
void registerTemporary(OutputFile*) {}
void forgetTemporary(OutputFile* out) {
  out->nextTemporary = nullptr;
}
void removeTemporaryFilesOnSignals() {}

}  // namespace trb2asc
