// What the output writer (output_file.cpp) asks of the platform: the few file operations
// its policy is written over, each as small as the platform allows. Internal to src/io/.
// Every call that fails returns an errno value (Windows errors are translated) and
// leaves nothing open or made; 0 means it went well.
#ifndef TRB2ASC_IO_OUTPUT_PLATFORM_H_
#define TRB2ASC_IO_OUTPUT_PLATFORM_H_

#include "io/file.h"

namespace trb2asc {

inline constexpr FileHandle kNoFile{-1};  // also Windows' INVALID_HANDLE_VALUE

// What a path names now, links followed.
enum class NodeKind { kMissing, kRegular, kDirectory, kFifo, kOther };

struct Node {
  NodeKind kind;
  FileIdentity identity;  // known for an existing file on a disk
};

// Looks at what `path` names now. kMissing when nothing is there yet (a dangling link).
int describePath(const char* path, Node* node);

// A copy of the caller's standard descriptor (handle) that writes to this file, for
// writing at its position; *copy is kNoFile (and 0 returned) when none does.
int copyCallerStream(const FileIdentity& identity, FileHandle* copy);

// When `path` is a link to one of this process's open descriptors whose file has no
// path (a deleted file: /proc/self/fd/N, /dev/fd/N), a copy of that descriptor when it
// is open for writing; false otherwise. POSIX only; Windows has no such links.
bool copyDescriptorNamedBy(const char* path, const FileIdentity& identity, FileHandle* copy);

// Opens a device, FIFO or other file that is not a regular file for writing as it is
// (never truncated; a FIFO waits for its reader), held against other runs. *node says
// what was opened (a regular file: the path changed under the caller).
int openSpecial(const char* path, bool fifo, FileHandle* file, Node* node);

// The file an output replaces, into `target` (kOutputPathCapacity bytes): POSIX follows
// symbolic links to the final name, link by link; Windows makes the path full. EISDIR
// when the final name is empty.
int resolveTarget(const char* path, char* target);

// Opens the existing target for writing without truncating it (it must be writable).
// *file is kNoFile (and 0 returned) when there is no target yet. *node says what was
// opened: not kRegular for a device (Windows finds devices only here).
int openExistingTarget(const char* target, FileHandle* file, Node* node);

// Holds the opened target against other runs until it is closed (EBUSY when another
// run holds it; POSIX flock, Windows: the open already shares nothing).
int holdTarget(FileHandle target);

// True while `target` still names the held file (Windows: held unshared, it cannot
// change).
bool targetStillNamed(const char* target, const FileIdentity& identity);

// True when the target must be written in place although a temporary file could be
// made: POSIX, another user's file in a sticky directory (the rename would be refused);
// Windows, a symbolic link (it stays what it is).
bool mustWriteInPlace(const char* target, FileHandle held);

// Creates a new temporary file `.NAME.XXXXXX` beside the target, exclusively (never an
// existing file, so never an input), retrying names already taken; its path goes to
// `temporary` (kOutputPathCapacity bytes). A new target's file is made as an ordinary
// create makes it; a replacement's (replacing true) starts private.
int createTemporary(const char* target, bool replacing, char* temporary, FileHandle* file);

// Gives the temporary file what the held old file has: permission bits, owner and group
// as far as allowed (POSIX), attributes (Windows).
int takeOverLooks(FileHandle temporary, FileHandle held);

// Truncates the held target to be written in place from its start (POSIX: blocking
// again).
int truncateTarget(FileHandle held);

// Creates the missing target itself, exclusively, held. EEXIST when a file appeared.
int createTarget(const char* target, FileHandle* file, FileIdentity* identity);

// Puts the complete, closed temporary file in the target's place and releases the held
// old file (kNoFile: none) in the order the platform needs. *temporaryKept: the file
// could not be moved and stays under its temporary name rather than be lost.
int putInPlace(const char* temporary, const char* target, FileHandle held, bool* temporaryKept);

// Removes the file at a path this layer made or stored.
void removePath(const char* path);

// Ending signals (POSIX) are held back from holdEndingSignals to releaseEndingSignals,
// so that a temporary file is made and registered, or removed and forgotten, as one step.
void holdEndingSignals();
void releaseEndingSignals();

// The outputs whose temporary files the ending-signal handler removes: registered before
// the file is made, forgotten once it is renamed or removed. Call with signals held.
void registerTemporary(OutputFile* out);
void forgetTemporary(OutputFile* out);

}  // namespace trb2asc

#endif  // TRB2ASC_IO_OUTPUT_PLATFORM_H_
