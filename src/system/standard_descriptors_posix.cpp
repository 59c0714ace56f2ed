/*
 * Reopens onto /dev/null any of descriptors 0 to 2 found closed, and records which ones were
 * closed so they can be asked about later.
 */
#include "system/standard_descriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace trb2asc {

namespace {

bool gWasClosed[STDERR_FILENO + 1] = {};

}  // namespace

// Call this before anything else opens a descriptor, so that the lowest free number is the closed
// one.
void guardStandardDescriptors() {
  for (int fd = 0; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      gWasClosed[fd] = true;
      static_cast<void>(open("/dev/null", O_RDWR));  // takes the lowest free number: fd
    }
  }
}

bool standardDescriptorWasClosed(int fd) {
  return fd >= 0 && fd <= STDERR_FILENO && gWasClosed[fd];
}

}  // namespace trb2asc
