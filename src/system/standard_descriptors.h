// The standard descriptors 0 to 2: a program started with one of them closed must not let
// the next file it opens take that number (output meant for the caller's stream would
// land in it). The one guard both programs use. POSIX only.
#ifndef TRB2ASC_SYSTEM_STANDARD_DESCRIPTORS_H_
#define TRB2ASC_SYSTEM_STANDARD_DESCRIPTORS_H_

namespace trb2asc {

// Opens /dev/null on each of descriptors 0 to 2 that is closed, and remembers which were.
// Call once, first, before any file is opened.
void guardStandardDescriptors();

// True when descriptor fd (0 to 2) was closed when guardStandardDescriptors ran: it now
// holds /dev/null, which is not the caller's stream, so reads and writes on it are to be
// refused rather than trusted.
bool standardDescriptorWasClosed(int fd);

}  // namespace trb2asc

#endif  // TRB2ASC_SYSTEM_STANDARD_DESCRIPTORS_H_
