// Files: the platform's file operations with the sharing the converters need.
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

// Closes the file, releasing its hold. Returns false when the close reported an error,
// with errno saying why.
bool closeFile(FileHandle file);

// ---- outputs ---------------------------------------------------------------------------
// The writer's policy is output_file.cpp, over the platform primitives of
// output_platform.h; docs/hardening.md has what it does on each system, case by case.

// Room for a path in an OutputFile, the terminating zero byte included.
inline constexpr size_t kOutputPathCapacity = 4096;

// How an opened output is written (the io layer's own; its tests look at it).
enum class OutputKind {
  kReplacement,     // a new temporary file beside the target, renamed over it on commit
  kInPlace,         // the target itself: a device or FIFO (never truncated), or a regular
                    // file truncated at the open because no temporary file could be made
  kCreatedInPlace,  // a regular file this open created, as no temporary file could be
                    // made; removed again when the output fails or is abandoned
  kCallerStream,    // a file one of the caller's descriptors writes to, written through a
                    // copy of that descriptor at its position
};

// An output between openOutputFile and commitOutputFile or abandonOutputFile. A plain
// record the caller keeps (it owns no memory) but does not look into: only `error` is
// the caller's, the reason of a failure for its message. Everything else is the io
// layer's own. While open it is neither copied nor dropped: commit or abandon it.
struct OutputFile {
  FileHandle file;  // where writeOutputFile writes
  OutputKind kind;
  FileHandle held;            // kReplacement: the existing target, held until the commit
  bool failed;                // something failed; commitOutputFile will not put it in place
  int error;                  // errno of the first failure (errno values on Windows too), else 0
  FileIdentity created;       // kCreatedInPlace: the file made, removed only while it is there
  OutputFile* nextTemporary;  // the outputs whose temporary files signals remove
  char target[kOutputPathCapacity];     // the file replaced or created, links resolved
  char temporary[kOutputPathCapacity];  // kReplacement: the temporary file
};

enum class OutputOpen { kOpened, kIsProtected, kFailed };

// Opens an output for `path`. What a caller may rely on:
//  - kIsProtected when path names one of `inputs` (isProtectedFile), checked before any
//    open for writing and again on the opened file; kFailed (out->error says why: ENOENT,
//    EISDIR, EACCES for a read-only file, EBUSY for a file another run holds, ...). In
//    both cases nothing was created, truncated or left behind.
//  - kOpened: a regular file (or none yet) is written to a new file beside it and takes
//    its place only at a successful commit, keeping its permission bits (attributes) and,
//    where allowed, owner; other links to the old file keep the old content. Where that
//    cannot be, the file is written in place, and a file the run made is removed again.
//  - Devices and FIFOs are written as they are, never truncated (a FIFO waits for its
//    reader); a file the caller's own descriptors write to (`2>> log`, /dev/stdout) is
//    written through them at their position. A path that names an open file with no
//    path of its own (/proc/self/fd/N of a deleted file) is written through that
//    descriptor when it is this process's and open for writing, else refused (ENOENT).
OutputOpen openOutputFile(const char* path, const ProtectedInputs& inputs, OutputFile* out);

// Writes all `size` bytes to the output (waiting for room on a non-blocking pipe).
// Returns false when they could not all be written; the failure is kept in the record
// and later writes do nothing and return false.
bool writeOutputFile(OutputFile* out, const void* data, size_t size);

// Finishes the output: closes it and, for a replacement, only when every write and the
// close went well, puts the new file in the target's place. Any failure leaves the
// target as it was and removes what the open made. Returns true when the output holds
// everything written; false with out->error set otherwise. Nothing is flushed to the
// disk: a crash of the whole system is not guarded against.
bool commitOutputFile(OutputFile* out);

// Gives the output up: closes it and removes what the open made; the target stays as it
// was (a file truncated or written in place keeps what was written).
void abandonOutputFile(OutputFile* out);

// From this call on, a signal whose default action ends the process (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, ... but not the faults SIGSEGV and the like, nor
// SIGPIPE and SIGXFSZ) first removes every temporary file an open output has, then ends
// the process as it would have. A file is registered before it is made, with those
// signals held back, so no moment is left in which one would leave it behind (SIGKILL
// cannot be caught). Only signals left to their default action are taken: those the
// caller ignores stay ignored, those it handles stay its own. Call once, at the start. Windows:
// does nothing (Ctrl-C ends the process without running its code; the temporary file may stay).
void removeTemporaryFilesOnSignals();

}  // namespace trb2asc

#endif  // TRB2ASC_IO_FILE_H_
