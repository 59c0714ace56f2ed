// trbconv for Windows: the arguments arrive as UTF-16 and are handed on as UTF-8, and the
// file layer opens UTF-8 paths with the wide functions, so that any file name works.
#include <windows.h>

#include "io/file.h"
#include "trbconv/batch.h"

namespace {

// The command line holds at most 32,767 UTF-16 units, each at most 3 bytes of UTF-8.
char gArgumentBytes[3 * 32768 + 32768];
char* gArguments[32768 + 1];

}  // namespace

int wmain(int argc, wchar_t** wargv) {
  size_t used = 0;
  int count = 0;
  for (; count < argc && count < 32768; ++count) {
    const int room = static_cast<int>(sizeof gArgumentBytes - used);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wargv[count], -1, gArgumentBytes + used,
                                           room, nullptr, nullptr);
    if (length <= 0) {
      break;
    }
    gArguments[count] = gArgumentBytes + used;
    used += static_cast<size_t>(length);
  }
  gArguments[count] = nullptr;
  trb2asc::useUtf8Paths();
  return trb2asc::runTrbconv(count, gArguments);
}
