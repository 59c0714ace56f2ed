#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "io/file.h"
#include "system/write_all.h"

namespace trb2asc {

namespace {

constexpr int kNoFile = -1;
constexpr int kMaxLinkHops = 40;         // the kernel's own limit for one path
constexpr int kTemporaryAttempts = 100;  // names already taken before giving up
constexpr int kOpenAttempts = 8;         // the path changing between the look and the open
constexpr size_t kMaxNameLength = 255;   // NAME_MAX of the usual file systems
constexpr size_t kSuffixLength = 6;
constexpr mode_t kPermissionBits = 0777;

int descriptor(FileHandle file) {
  return static_cast<int>(file.native);
}

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

// Closes fd keeping errno, which still tells the failure being reported.
void closeKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// Non-blocking advisory lock: a file that another run holds is reported (EBUSY), never
// waited for. Where the file system has no locks at all, the file is used unlocked.
bool holdFile(int fd, int operation) {
  if (flock(fd, operation | LOCK_NB) == 0) {
    return true;
  }
  if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) {
    return true;
  }
  if (errno == EWOULDBLOCK) {
    errno = EBUSY;
  }
  return false;
}

// Opened non-blocking so that a device never stalls the open; writes and reads
// afterwards block as usual.
bool makeBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

// The caller's standard descriptor that writes to this file (standard output first, so
// that the lines stay in order with the console text), or kNoFile.
int callerDescriptorOf(const FileIdentity& identity) {
  static const int kOrder[] = {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO};
  for (const int fd : kOrder) {
    struct stat info;
    if (fstat(fd, &info) == 0 && sameFile(identityOf(info), identity)) {
      const int flags = fcntl(fd, F_GETFL);
      if (flags != -1 && (flags & O_ACCMODE) != O_RDONLY) {
        return fd;
      }
    }
  }
  return kNoFile;
}

// One try at opening; kChanged: the path changed under it, try again.
enum class Step { kOpened, kIsProtected, kFailed, kChanged };

Step failed(OutputFile* out) {
  out->error = errno;
  return Step::kFailed;
}

void noteFailure(OutputFile* out, int error) {
  if (!out->failed) {
    out->failed = true;
    out->error = error;
  }
}

// Follows symbolic links at `path` until the final name, which may not exist yet (a
// dangling link leads to the file it would create). Directories on the way stay as
// written; a relative link is read from the directory of the link.
bool resolveLinks(const char* path, char* target) {
  const size_t length = strlen(path);
  if (length >= kOutputPathCapacity) {
    errno = ENAMETOOLONG;
    return false;
  }
  memcpy(target, path, length + 1);
  for (int hops = 0;; ++hops) {
    struct stat info;
    if (lstat(target, &info) != 0) {
      return errno == ENOENT;
    }
    if (!S_ISLNK(info.st_mode)) {
      return true;
    }
    if (hops == kMaxLinkHops) {
      errno = ELOOP;
      return false;
    }
    char link[kOutputPathCapacity];
    const ssize_t linkLength = readlink(target, link, sizeof link);
    if (linkLength <= 0) {
      return false;
    }
    const char* slash = strrchr(target, '/');
    const size_t keep =
        link[0] == '/' || slash == nullptr ? 0 : static_cast<size_t>(slash - target) + 1;
    if (keep + static_cast<size_t>(linkLength) >= kOutputPathCapacity) {
      errno = ENAMETOOLONG;
      return false;
    }
    memcpy(target + keep, link, static_cast<size_t>(linkLength));
    target[keep + static_cast<size_t>(linkLength)] = '\0';
  }
}

size_t directoryLength(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

// Six letters or digits that differ between runs and between calls of one run.
void fillSuffix(char* at) {
  static const char kSymbols[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static uint64_t calls = 0;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t mix = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15u;
  mix ^= static_cast<uint64_t>(now.tv_nsec) * 0xBF58476D1CE4E5B9u;
  mix ^= static_cast<uint64_t>(now.tv_sec) ^ (++calls * 0x94D049BB133111EBu);
  mix ^= mix >> 31;
  for (size_t i = 0; i < kSuffixLength; ++i) {
    at[i] = kSymbols[mix % (sizeof kSymbols - 1)];
    mix /= sizeof kSymbols - 1;
  }
}

// Creates `.NAME.XXXXXX` beside the target, exclusively: a file this run made, so never
// the input, whatever inode number it gets. Returns the descriptor or -1 (errno set;
// EEXIST when every name tried was taken).
int createTemporary(OutputFile* out, size_t dirLength, mode_t mode) {
  const char* name = out->target + dirLength;
  size_t nameLength = strlen(name);
  if (nameLength > kMaxNameLength - 2 - kSuffixLength) {
    nameLength = kMaxNameLength - 2 - kSuffixLength;
  }
  if (dirLength + nameLength + 2 + kSuffixLength >= kOutputPathCapacity) {
    errno = ENAMETOOLONG;
    return kNoFile;
  }
  char* at = out->temporary;
  memcpy(at, out->target, dirLength);
  at += dirLength;
  *at++ = '.';
  memcpy(at, name, nameLength);
  at += nameLength;
  *at++ = '.';
  at[kSuffixLength] = '\0';
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    fillSuffix(at);
    const int fd = open(out->temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return kNoFile;
}

// Errors of the temporary file's creation after which the target itself may still be
// written: the directory refuses new names but the file may be writable. Others (no
// room, no directory) would fail in place as well, or destroy the old content.
bool mayWriteInPlace(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG ||
         error == EEXIST;
}

// In a sticky directory (/tmp) only the owner of a file, of the directory or root may
// rename over it; another user's writable file there is written in place.
bool renameWouldBeRefused(const char* target, size_t dirLength, const struct stat& old) {
  const uid_t me = geteuid();
  if (me == 0 || old.st_uid == me) {
    return false;
  }
  char dir[kOutputPathCapacity];
  if (dirLength == 0) {
    dir[0] = '.';
    dir[1] = '\0';
  } else {
    memcpy(dir, target, dirLength);
    dir[dirLength] = '\0';
  }
  struct stat info;
  return stat(dir, &info) == 0 && (info.st_mode & S_ISVTX) != 0 && info.st_uid != me;
}

// The replaced file's permission bits, and its owner and group as far as this user may
// give them (all as root, the group when the user belongs to it).
bool takeOverOwnerAndMode(int fd, const struct stat& old) {
  const bool ownerKept = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                         fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  static_cast<void>(ownerKept);  // best effort: otherwise the running user's
  return fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

Step openCallerStream(int caller, OutputFile* out) {
  // Our own open would stand at offset 0 and overwrite what the caller's descriptor
  // wrote (the console text, an appended log). The descriptor belongs to the caller: it
  // is not locked, switched to blocking or truncated.
  const int fd = fcntl(caller, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    return failed(out);
  }
  out->file.native = fd;
  out->kind = OutputKind::kCallerStream;
  return Step::kOpened;
}

// Devices, FIFOs and the like: written as they are, never truncated. A FIFO waits for
// its reader; anything else is opened without blocking.
Step openSpecial(const char* path, bool fifo, const ProtectedInputs& inputs, OutputFile* out) {
  int fd;
  do {
    fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return failed(out);
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    closeKeepingErrno(fd);
    return failed(out);
  }
  if (S_ISREG(info.st_mode)) {
    close(fd);
    return Step::kChanged;
  }
  if (isProtectedFile(identityOf(info), inputs)) {
    close(fd);
    return Step::kIsProtected;
  }
  if (!holdFile(fd, LOCK_EX) || !makeBlocking(fd)) {
    closeKeepingErrno(fd);
    return failed(out);
  }
  out->file.native = fd;
  out->kind = OutputKind::kInPlace;
  return Step::kOpened;
}

// The existing target, held and checked, written in place from offset 0.
Step truncateInPlace(int held, OutputFile* out) {
  if (!makeBlocking(held) || ftruncate(held, 0) != 0) {
    closeKeepingErrno(held);
    return failed(out);
  }
  out->file.native = held;
  out->kind = OutputKind::kInPlace;
  return Step::kOpened;
}

// Removes the file this run created at the target, unless the path names another by now.
void removeCreated(const char* target, const FileIdentity& created) {
  FileIdentity named;
  if (identityOfPath(target, &named) && sameFile(named, created)) {
    unlink(target);
  }
}

// A missing target made in place, exclusively: a file this run created is never the input.
Step createInPlace(OutputFile* out) {
  const int fd = open(out->target, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    return errno == EEXIST ? Step::kChanged : failed(out);
  }
  struct stat info;
  const bool known = fstat(fd, &info) == 0;
  if (!known || !holdFile(fd, LOCK_EX)) {
    const int error = errno;
    if (known) {
      removeCreated(out->target, identityOf(info));
    }
    close(fd);
    errno = error;
    return failed(out);
  }
  out->file.native = fd;
  out->kind = OutputKind::kCreatedInPlace;
  return Step::kOpened;
}

// A regular file, or nothing yet, at the path.
Step openRegular(const char* path, const ProtectedInputs& inputs, OutputFile* out) {
  if (!resolveLinks(path, out->target)) {
    return failed(out);
  }
  const size_t dirLength = directoryLength(out->target);
  if (out->target[dirLength] == '\0') {
    errno = EISDIR;
    return failed(out);
  }
  // The existing target is opened for writing (not truncated): it must be writable, as
  // for a write in place, and it is held so that other runs are refused until the commit.
  const int held = open(out->target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat old;
  if (held < 0) {
    if (errno != ENOENT) {
      return failed(out);
    }
  } else {
    if (fstat(held, &old) != 0) {
      closeKeepingErrno(held);
      return failed(out);
    }
    const FileIdentity identity = identityOf(old);
    if (!S_ISREG(old.st_mode)) {
      close(held);
      return Step::kChanged;
    }
    // An existing file can be the input (a link to it, or a file renamed over its path).
    if (isProtectedFile(identity, inputs)) {
      close(held);
      return Step::kIsProtected;
    }
    if (!holdFile(held, LOCK_EX)) {
      closeKeepingErrno(held);
      return failed(out);
    }
    FileIdentity named;
    if (!identityOfPath(out->target, &named) || !sameFile(named, identity)) {
      close(held);
      return Step::kChanged;
    }
    if (renameWouldBeRefused(out->target, dirLength, old)) {
      return truncateInPlace(held, out);
    }
  }
  // A new target gets what an ordinary create gives (0666 less the umask, or a default
  // ACL); a replacement starts private and takes the old file's bits below.
  const int temporary = createTemporary(out, dirLength, held < 0 ? 0666 : 0600);
  if (temporary < 0) {
    out->temporary[0] = '\0';
    if (!mayWriteInPlace(errno)) {
      if (held >= 0) {
        closeKeepingErrno(held);
      }
      return failed(out);
    }
    return held >= 0 ? truncateInPlace(held, out) : createInPlace(out);
  }
  if (held >= 0 && !takeOverOwnerAndMode(temporary, old)) {
    const int error = errno;
    close(temporary);
    unlink(out->temporary);
    close(held);
    errno = error;
    return failed(out);
  }
  out->file.native = temporary;
  out->held.native = held;
  out->kind = OutputKind::kReplacement;
  return Step::kOpened;
}

Step tryOpen(const char* path, const ProtectedInputs& inputs, OutputFile* out) {
  struct stat named;
  if (stat(path, &named) != 0) {
    // Nothing there yet (or a dangling link): a new file. Anything else fails as an open would.
    return errno == ENOENT ? openRegular(path, inputs, out) : failed(out);
  }
  // Checked before any open for writing, so that a read-only input is still reported as
  // the input rather than as a file that cannot be opened.
  if (isProtectedFile(identityOf(named), inputs)) {
    return Step::kIsProtected;
  }
  const int caller = callerDescriptorOf(identityOf(named));
  if (caller >= 0) {
    return openCallerStream(caller, out);
  }
  if (!S_ISREG(named.st_mode)) {
    return openSpecial(path, S_ISFIFO(named.st_mode), inputs, out);
  }
  return openRegular(path, inputs, out);
}

// Forgets the output's files once they are closed. Failures stay recorded for the caller.
void forgetFiles(OutputFile* out) {
  out->file.native = kNoFile;
  out->held.native = kNoFile;
  out->temporary[0] = '\0';
}

}  // namespace

void useUtf8Paths() {}  // the system takes paths as bytes

bool identityOfPath(const char* path, FileIdentity* identity) {
  struct stat info;
  if (path == nullptr || stat(path, &info) != 0) {
    return false;
  }
  *identity = identityOf(info);
  return true;
}

bool stampOfPath(const char* path, FileIdentity* identity, FileStamp* stamp) {
  struct stat info;
  if (path == nullptr || stat(path, &info) != 0) {
    return false;
  }
  *identity = identityOf(info);
  *stamp = FileStamp{static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec,
                     0, static_cast<uint64_t>(info.st_size)};
  return true;
}

bool identityOfFile(FileHandle file, FileIdentity* identity) {
  struct stat info;
  if (fstat(descriptor(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  *identity = identityOf(info);
  return true;
}

InputOpen openInputFile(const char* path, FileHandle* file, FileIdentity* identity) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd == -1) {
    return InputOpen::kFailed;
  }
  struct stat info;
  InputOpen refused = InputOpen::kFailed;
  if (fstat(fd, &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      refused = InputOpen::kNotRegular;
    } else if (!holdFile(fd, LOCK_SH)) {
      refused = InputOpen::kInUse;
    } else if (makeBlocking(fd)) {
      file->native = fd;
      *identity = identityOf(info);
      return InputOpen::kOpened;
    }
  }
  const int error = errno;
  close(fd);
  errno = error;
  return refused;
}

OutputOpen openOutputFile(const char* path, const ProtectedInputs& inputs, OutputFile* out) {
  out->file.native = kNoFile;
  out->held.native = kNoFile;
  out->kind = OutputKind::kInPlace;
  out->failed = false;
  out->error = 0;
  out->target[0] = '\0';
  out->temporary[0] = '\0';
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    switch (tryOpen(path, inputs, out)) {
      case Step::kOpened:
        return OutputOpen::kOpened;
      case Step::kIsProtected:
        return OutputOpen::kIsProtected;
      case Step::kFailed:
        return OutputOpen::kFailed;
      case Step::kChanged:
        break;
    }
  }
  out->error = EBUSY;  // another process keeps changing what the path names
  return OutputOpen::kFailed;
}

bool writeOutputFile(OutputFile* out, const void* data, size_t size) {
  if (out->failed) {
    return false;
  }
  if (!writeAll(descriptor(out->file), data, size)) {
    noteFailure(out, errno);
    return false;
  }
  return true;
}

bool commitOutputFile(OutputFile* out) {
  const int fd = descriptor(out->file);
  struct stat info;
  const bool created = out->kind == OutputKind::kCreatedInPlace && fstat(fd, &info) == 0;
  if (close(fd) != 0) {
    noteFailure(out, errno);  // e.g. a network file system reporting a lost write
  }
  if (out->kind == OutputKind::kReplacement) {
    if (!out->failed && rename(out->temporary, out->target) != 0) {
      noteFailure(out, errno);
    }
    if (out->failed) {
      unlink(out->temporary);
    }
    if (descriptor(out->held) >= 0) {
      close(descriptor(out->held));  // released only once the new file is in place
    }
  } else if (created && out->failed) {
    removeCreated(out->target, identityOf(info));
  }
  forgetFiles(out);
  return !out->failed;
}

void abandonOutputFile(OutputFile* out) {
  const int fd = descriptor(out->file);
  struct stat info;
  const bool created = out->kind == OutputKind::kCreatedInPlace && fstat(fd, &info) == 0;
  close(fd);
  if (out->kind == OutputKind::kReplacement) {
    unlink(out->temporary);
    if (descriptor(out->held) >= 0) {
      close(descriptor(out->held));
    }
  } else if (created) {
    removeCreated(out->target, identityOf(info));
  }
  forgetFiles(out);
}

long readFile(FileHandle file, void* buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(descriptor(file), buffer, size);
    if (got >= 0) {
      return static_cast<long>(got);
    }
    if (errno != EINTR) {
      return -1;
    }
  }
}

bool writeFile(FileHandle file, const void* data, size_t size) {
  return writeAll(descriptor(file), data, size);
}

bool closeFile(FileHandle file) {
  return close(descriptor(file)) == 0;
}

}  // namespace trb2asc
