/*
 * Loops write until every byte is out, retrying interrupted writes and polling for room when a
 * non-blocking descriptor is full.
 */
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "system/write_all.h"

namespace trb2asc {

bool writeAll(int fd, const void* data, size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, next, size);
    if (put >= 0) {
      next += put;
      size -= static_cast<size_t>(put);
      continue;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      struct pollfd watch = {fd, POLLOUT, 0};
      // An interrupted poll retries the write as well; any other poll failure falls through to
      // return false.
      if (poll(&watch, 1, -1) >= 0 || errno == EINTR) {
        continue;
      }
    }
    return false;
  }
  return true;
}

}  // namespace trb2asc
