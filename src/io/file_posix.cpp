#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "io/file.h"
#include "io/output_platform.h"
#include "system/write_all.h"

namespace trb2asc {

namespace {

constexpr int kMaxLinkHops = 40;         // the kernel's own limit for one path
constexpr int kTemporaryAttempts = 100;  // names already taken before giving up
constexpr size_t kMaxNameLength = 255;   // NAME_MAX of the usual file systems
constexpr size_t kSuffixLength = 6;
constexpr mode_t kPermissionBits = 0777;

int descriptor(FileHandle file) {
  return static_cast<int>(file.native);
}

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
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

FileHandle handleOf(int fd) {
  return FileHandle{fd};
}

NodeKind kindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) {
    return NodeKind::kRegular;
  }
  if (S_ISDIR(info.st_mode)) {
    return NodeKind::kDirectory;
  }
  return S_ISFIFO(info.st_mode) ? NodeKind::kFifo : NodeKind::kOther;
}

Node nodeOf(const struct stat& info) {
  return Node{kindOf(info), identityOf(info)};
}

// The error that made the last call fail, with the descriptor closed.
int failClosing(int fd) {
  const int error = errno;
  close(fd);
  return error;
}

// True when fd is open and may be written through.
bool openForWriting(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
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

// The descriptor number a /proc/PID/fd/N or /dev/fd/N path ends in, or -1.
int descriptorNumberOf(const char* path) {
  const char* name = path + directoryLength(path);
  if (*name == '\0') {
    return -1;
  }
  long number = 0;
  for (const char* at = name; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9' || number > 1000000) {
      return -1;
    }
    number = number * 10 + (*at - '0');
  }
  return static_cast<int>(number);
}

}  // namespace

// ---- the output writer's primitives (output_platform.h) --------------------------------

int describePath(const char* path, Node* node) {
  struct stat info;
  if (stat(path, &info) != 0) {
    if (errno != ENOENT) {
      return errno;
    }
    *node = Node{NodeKind::kMissing, FileIdentity{0, 0, false}};
    return 0;
  }
  *node = nodeOf(info);
  return 0;
}

// Standard output first, so that the lines stay in order with the console text.
int copyCallerStream(const FileIdentity& identity, FileHandle* copy) {
  static const int kOrder[] = {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO};
  *copy = kNoFile;
  for (const int fd : kOrder) {
    struct stat info;
    if (fstat(fd, &info) == 0 && sameFile(identityOf(info), identity) && openForWriting(fd)) {
      const int dup = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (dup < 0) {
        return errno;
      }
      *copy = handleOf(dup);
      return 0;
    }
  }
  return 0;
}

bool copyDescriptorNamedBy(const char* path, const FileIdentity& identity, FileHandle* copy) {
  const int fd = descriptorNumberOf(path);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !sameFile(identityOf(info), identity) ||
      !openForWriting(fd)) {
    return false;
  }
  const int dup = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (dup < 0) {
    return false;
  }
  *copy = handleOf(dup);
  return true;
}

// A FIFO waits for its reader; anything else is opened without blocking.
int openSpecial(const char* path, bool fifo, FileHandle* file, Node* node) {
  int fd;
  do {
    fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return errno;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    return failClosing(fd);
  }
  *node = nodeOf(info);
  if (node->kind != NodeKind::kRegular && (!holdFile(fd, LOCK_EX) || !makeBlocking(fd))) {
    return failClosing(fd);
  }
  *file = handleOf(fd);
  return 0;
}

// Directories on the way stay as written; a relative link is read from the directory of
// the link. A dangling link leads to the file it would create.
int resolveTarget(const char* path, char* target) {
  const size_t length = strlen(path);
  if (length >= kOutputPathCapacity) {
    return ENAMETOOLONG;
  }
  memcpy(target, path, length + 1);
  for (int hops = 0;; ++hops) {
    struct stat info;
    if (lstat(target, &info) != 0) {
      if (errno != ENOENT) {
        return errno;
      }
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      break;
    }
    if (hops == kMaxLinkHops) {
      return ELOOP;
    }
    char link[kOutputPathCapacity];
    const ssize_t linkLength = readlink(target, link, sizeof link);
    if (linkLength <= 0) {
      return linkLength == 0 ? ENOENT : errno;
    }
    const size_t keep = link[0] == '/' ? 0 : directoryLength(target);
    if (keep + static_cast<size_t>(linkLength) >= kOutputPathCapacity) {
      return ENAMETOOLONG;
    }
    memcpy(target + keep, link, static_cast<size_t>(linkLength));
    target[keep + static_cast<size_t>(linkLength)] = '\0';
  }
  return target[directoryLength(target)] == '\0' ? EISDIR : 0;
}

int openExistingTarget(const char* target, FileHandle* file, Node* node) {
  *file = kNoFile;
  const int fd = open(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT ? 0 : errno;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    return failClosing(fd);
  }
  *node = nodeOf(info);
  *file = handleOf(fd);
  return 0;
}

int holdTarget(FileHandle target) {
  return holdFile(descriptor(target), LOCK_EX) ? 0 : errno;
}

bool targetStillNamed(const char* target, const FileIdentity& identity) {
  FileIdentity named;
  return identityOfPath(target, &named) && sameFile(named, identity);
}

// In a sticky directory (/tmp) only the owner of a file, of the directory or root may
// rename over it; another user's writable file there is written in place.
bool mustWriteInPlace(const char* target, FileHandle held) {
  struct stat old;
  const uid_t me = geteuid();
  if (fstat(descriptor(held), &old) != 0 || me == 0 || old.st_uid == me) {
    return false;
  }
  const size_t dirLength = directoryLength(target);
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

// NAME is the target's name, cut to fit the name limit. A new target's file gets what an
// ordinary create gives (0666 less the umask, or a default ACL); a replacement's starts
// private and takes the old file's bits.
int createTemporary(const char* target, bool replacing, char* temporary, FileHandle* file) {
  const size_t dirLength = directoryLength(target);
  const char* name = target + dirLength;
  size_t nameLength = strlen(name);
  if (nameLength > kMaxNameLength - 2 - kSuffixLength) {
    nameLength = kMaxNameLength - 2 - kSuffixLength;
  }
  if (dirLength + nameLength + 2 + kSuffixLength >= kOutputPathCapacity) {
    return ENAMETOOLONG;
  }
  char* at = temporary;
  memcpy(at, target, dirLength);
  at += dirLength;
  *at++ = '.';
  memcpy(at, name, nameLength);
  at += nameLength;
  *at++ = '.';
  at[kSuffixLength] = '\0';
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    fillSuffix(at);
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                        replacing ? 0600 : 0666);
    if (fd >= 0) {
      *file = handleOf(fd);
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
  }
  return EEXIST;
}

// Owner and group as far as this user may give them (all as root, the group when the
// user belongs to it), else the running user's; the permission bits always.
int takeOverLooks(FileHandle temporary, FileHandle held) {
  struct stat old;
  if (fstat(descriptor(held), &old) != 0) {
    return errno;
  }
  const int fd = descriptor(temporary);
  const bool ownerKept = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                         fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  static_cast<void>(ownerKept);  // best effort
  return fchmod(fd, old.st_mode & kPermissionBits) == 0 ? 0 : errno;
}

int truncateTarget(FileHandle held) {
  return makeBlocking(descriptor(held)) && ftruncate(descriptor(held), 0) == 0 ? 0 : errno;
}

int createTarget(const char* target, FileHandle* file, FileIdentity* identity) {
  const int fd = open(target, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    return errno;
  }
  struct stat info;
  const bool known = fstat(fd, &info) == 0;
  if (!known || !holdFile(fd, LOCK_EX)) {
    const int error = errno;
    if (known && targetStillNamed(target, identityOf(info))) {
      unlink(target);
    }
    close(fd);
    return error;
  }
  *identity = identityOf(info);
  *file = handleOf(fd);
  return 0;
}

// The old file is released only once the new one is in place.
int putInPlace(const char* temporary, const char* target, FileHandle held, bool* temporaryKept) {
  *temporaryKept = false;
  const int error = rename(temporary, target) == 0 ? 0 : errno;
  if (held.native != kNoFile.native) {
    close(descriptor(held));
  }
  return error;
}

void removePath(const char* path) {
  unlink(path);
}

// ---- files ------------------------------------------------------------------------------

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
