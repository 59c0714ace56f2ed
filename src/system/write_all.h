// Writing a whole buffer to a POSIX descriptor: the one write loop of the console, the
// track files and the key echo. Sits below every other layer and includes none of them.
#ifndef TRB2ASC_SYSTEM_WRITE_ALL_H_
#define TRB2ASC_SYSTEM_WRITE_ALL_H_

#include <stddef.h>

namespace trb2asc {

// Writes all `size` bytes of data to descriptor fd. Interrupted writes are retried; when
// fd is non-blocking and full it waits for room (a caller may hand over a non-blocking
// pipe), so no byte is dropped. Returns false, with errno set, as soon as a write fails
// for another reason (a reader gone away, a full disk, a size limit); the bytes written
// before then stay written.
bool writeAll(int fd, const void* data, size_t size);

}  // namespace trb2asc

#endif  // TRB2ASC_SYSTEM_WRITE_ALL_H_
