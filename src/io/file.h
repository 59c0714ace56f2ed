// Track files: the platform's file operations with the sharing the converters need.
// The input is read while others may read it but not write it. An output never destroys
// what it held before unless the new content is complete: a regular file is written to a
// new temporary file beside it and put in its place only when that file is complete and
// closed; devices, FIFOs and the caller's own standard files are written as they are.
#ifndef TRB2ASC_IO_FILE_H_
#define TRB2ASC_IO_FILE_H_

#include <stddef.h>
#include <stdint.h>

namespace trb2asc {

// An open file: a POSIX descriptor or a Windows handle, as an integer.
struct FileHandle {
  intptr_t native;
};

// Which file on which volume (device and inode, or volume serial and file index).
struct FileIdentity {
  uint64_t volume;
  uint64_t index;
  bool known;  // false when no identity could be had; such a file matches nothing
};

// One input of a run, which no output may name: the file that was read, and the path it
// was read by, which may name another file by the time an output is opened (a recorder
// or a sync tool renames a new file over it).
struct ProtectedInput {
  const char* path;       // null: only the identity is compared
  FileIdentity identity;  // not known: only the path is compared
};

// All inputs of a run (trb2asc has one). `items` may be null when count is 0. The last
// sortedCount items have no path and are in the order of orderIdentities, so that a run
// of many inputs checks each output in logarithmic time.
struct ProtectedInputs {
  const ProtectedInput* items;
  size_t count;
  size_t sortedCount = 0;
};

// What tells one state of a file from another at the same identity: its change time and
// size (POSIX: st_ctim, which every change, rename and replacement of the file sets;
// Windows: the last write and creation times). A file another program made, even one
// that took a freed identity, has another stamp.
struct FileStamp {
  int64_t changed;  // nanoseconds (POSIX) or 100-ns units (Windows)
  int64_t created;  // Windows: creation time; POSIX: 0
  uint64_t size;
};

// Order of identities for sorting and binary search: unknown identities first, then by
// volume and index. Returns <0, 0 or >0 as a comes before, with or after b.
int orderIdentities(const FileIdentity& a, const FileIdentity& b);

// As identityOfPath, with the file's stamp.
bool stampOfPath(const char* path, FileIdentity* identity, FileStamp* stamp);

// The identity of the regular file an open handle reads or writes (standard input or
// output, say). False for anything else: a closed or invalid handle, a pipe, a terminal
// or console, a device.
bool identityOfFile(FileHandle file, FileIdentity* identity);

// How the paths this layer takes and stores are encoded.
//  - POSIX: bytes, as the system takes them; this call changes nothing.
//  - Windows: every path is opened through the wide (UTF-16) file functions. Until this
//    call paths are in the ANSI code page, converted as the ANSI file functions convert
//    them (what trb2asc's main receives); after it they are UTF-8 (what a wide entry point
//    makes of its arguments), so that any file name works. The paths an OutputFile holds
//    are in the same encoding. Refused, never cut or altered: a path of
//    kOutputPathCapacity bytes or more (ENAMETOOLONG), invalid UTF-8, and a full path the
//    ANSI code page cannot hold exactly (EILSEQ: a look-alike would name another file).
//    Windows itself refuses paths over MAX_PATH units unless its long-path setting is on.
// Call once, before any path is used.
void useUtf8Paths();

// True when both identities are known and name the same file.
bool sameFile(const FileIdentity& a, const FileIdentity& b);

// Finds the file `path` names at this moment, following links, without opening it for
// reading or writing (so permissions and other programs' holds do not matter). Returns
// false when path is null or names nothing that has an identity.
bool identityOfPath(const char* path, FileIdentity* identity);

// True when candidate is one of the inputs: the file an input's identity names, or the
// file an input's path names now. Costs one lookup of each input path.
bool isProtectedFile(const FileIdentity& candidate, const ProtectedInputs& inputs);

// True when `path` names an existing file that is one of the inputs in the sense of
// isProtectedFile. A path that names nothing names no input.
bool pathNamesProtectedFile(const char* path, const ProtectedInputs& inputs);

enum class InputOpen {
  kOpened,
  kFailed,      // missing, unreadable, or no such path: errno (or the platform's) says why
  kNotRegular,  // a directory, FIFO, device or other file that is not a regular file
  kInUse,       // another process holds it for writing
};

// Opens the existing regular file `path` for binary reading, shared for reading only.
// Fails without blocking for a missing or unreadable file, one that is not a regular
// file and one another process holds for writing. kOpened comes with *file and *identity
// set; after kFailed, errno tells the reason.
InputOpen openInputFile(const char* path, FileHandle* file, FileIdentity* identity);

// Reads up to `size` bytes into buffer. Returns the number read (0 only at the end of
// the file, which for a pipe is its writer closing it) or -1 on a read error, with errno
// saying why. Interrupted reads are retried.
long readFile(FileHandle file, void* buffer, size_t size);

// Writes all `size` bytes of data, waiting for room when the file is non-blocking.
// Returns false when any of them could not be written, with errno saying why (on Windows
// too: EPIPE when the reader of a pipe has gone, ENOSPC for a full disk).
bool writeFile(FileHandle file, const void* data, size_t size);

// Closes the file, releasing its hold. Returns false when the close reported an error.
bool closeFile(FileHandle file);

// ---- outputs ---------------------------------------------------------------------------

// Room for a path in an OutputFile, the terminating zero byte included.
inline constexpr size_t kOutputPathCapacity = 4096;

// How an opened output is written, and so what commitOutputFile does.
enum class OutputKind {
  kReplacement,     // a new temporary file beside the target, renamed over it on commit
  kInPlace,         // the target itself: a device or FIFO (never truncated), or a regular
                    // file truncated at the open because no temporary file could be made
  kCreatedInPlace,  // a regular file this open created, as no temporary file could be
                    // made; removed again when the output fails or is abandoned
  kCallerStream,    // the file one of the caller's standard descriptors (0 to 2) writes
                    // to, written through a copy of that descriptor at its position
};

// An output between openOutputFile and commitOutputFile or abandonOutputFile. A plain
// record: it owns no memory. After the commit or the abandon it holds no open file;
// failed and error stay for the caller's message.
struct OutputFile {
  FileHandle file;  // where writeOutputFile writes
  OutputKind kind;
  FileHandle held;  // kReplacement: the existing target, held until the commit so that
                    // other runs are refused; native -1 when the target did not exist
  bool failed;      // something failed; commitOutputFile will not put the file in place
  int error;        // errno of the first failure (errno values on Windows too), else 0
  char target[kOutputPathCapacity];     // kReplacement, kCreatedInPlace: the file replaced
                                        // or created, symbolic links at the path resolved
  char temporary[kOutputPathCapacity];  // kReplacement: the temporary file
};

enum class OutputOpen { kOpened, kIsProtected, kFailed };

// Opens an output for `path`. Returns:
//  - kIsProtected when path names one of `inputs` (isProtectedFile), checked before any
//    open for writing (so a read-only input is still reported as the input) and again on
//    the opened file; nothing is created, truncated or left behind; error stays 0;
//  - kFailed, with out->error set, when the output cannot be opened: a missing directory
//    (ENOENT), a directory at the path (EISDIR), an existing file this user may not write
//    (a read-only file is refused, not replaced), a file another run holds (EBUSY; POSIX:
//    an exclusive flock, never waited for; Windows: a file open elsewhere); nothing is
//    created, truncated or left behind;
//  - kOpened with *out ready for writeOutputFile. Then, by what the path names:
//    - the file one of the caller's standard descriptors writes to (standard output
//      first, then standard error, then, on POSIX, standard input when it is open for
//      writing), as after `2>> log` with `/dev/stderr` or the file's own name:
//      kCallerStream, written at that descriptor's position, never truncated, locked,
//      switched to blocking or renamed over;
//    - a FIFO (POSIX): opened in place, waiting for a reader as a shell redirection does;
//    - a device, pipe or other file that is not a regular file: opened in place, never
//      truncated;
//    - a regular file, or nothing yet: on POSIX a symbolic link at the path is followed
//      to its final target link by link (a dangling link to the file it names), and a new
//      file is created exclusively beside that target as `.NAME.XXXXXX` (NAME the
//      target's name, cut to fit the name limit; XXXXXX random, retried when taken):
//      kReplacement. An existing target must be writable and is held; the new file gets
//      its permission bits (rwx of owner, group and others; Windows: its attributes),
//      and its owner and group where the system lets this user give them (root), else it
//      belongs to the running user. A new target gets what an ordinary create gives
//      (0666 less the umask). The target is not touched before the commit; other hard
//      links to the old file keep the old content.
//      Where the directory refuses a new file (no write permission in it, a read-only
//      medium, a path that would be too long) or would refuse the rename (POSIX: a sticky
//      directory, the target another user's), and on Windows where the path is a
//      symbolic link, the target is written in place instead: truncated after every
//      check (kInPlace), or created exclusively when missing (kCreatedInPlace).
// Checks against `inputs` are made at the open; an input without a path costs no lookup.
OutputOpen openOutputFile(const char* path, const ProtectedInputs& inputs, OutputFile* out);

// Writes all `size` bytes to the output (waiting for room on a non-blocking pipe).
// Returns false when they could not all be written; the failure is kept in the record
// (failed, error) and later writes do nothing and return false.
bool writeOutputFile(OutputFile* out, const void* data, size_t size);

// Finishes the output. kReplacement: closes the temporary file and, only when every write
// and the close went well, puts it in the target's place (POSIX rename; Windows
// ReplaceFile over an existing target, MoveFileEx for a new one), then releases the old
// file. Any failure leaves the target as it was and removes the temporary file. Other
// kinds: closes the file; a failed kCreatedInPlace file is removed again. Returns true
// when the output holds everything written; false with out->error set otherwise.
// Nothing is flushed to the disk: a crash of the whole system is not guarded against.
// A run killed before the commit leaves the target as it was (and may leave its
// temporary file behind).
bool commitOutputFile(OutputFile* out);

// Gives the output up: closes it; kReplacement removes the temporary file and leaves the
// target as it was; kCreatedInPlace removes the file it created. A file truncated or
// written in place keeps what was written.
void abandonOutputFile(OutputFile* out);

}  // namespace trb2asc

#endif  // TRB2ASC_IO_FILE_H_
