#include <errno.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#include "io/file.h"
#include "io/output_platform.h"

namespace trb2asc {

namespace {

constexpr int kTemporaryAttempts = 100;  // names already taken before giving up
constexpr size_t kMaxNameLength = 255;   // longest name in one directory, in UTF-16 units
constexpr size_t kSuffixLength = 6;

// Room for a path in UTF-16 units, the terminating zero included. Every byte of a path in
// the ANSI code page or in UTF-8 gives at most one unit, so any path that fits an
// OutputFile record fits here; a longer one is refused, never cut. (Windows itself takes
// at most MAX_PATH units without the long-path setting; more is up to the system.)
constexpr size_t kWidePathCapacity = kOutputPathCapacity;

// The paths callers hand over: in the ANSI code page, as the ANSI file functions would
// take them, until useUtf8Paths.
bool gUtf8Paths = false;

// UTF-8 also where the system's ANSI code page is UTF-8.
bool pathsAreUtf8() {
  return gUtf8Paths || GetACP() == CP_UTF8;
}

// The caller's path in UTF-16. Returns false, with the last error set, when it does not
// fit (ERROR_FILENAME_EXCED_RANGE) or is not valid UTF-8 (ERROR_NO_UNICODE_TRANSLATION);
// a path in the ANSI code page converts as the ANSI file functions convert it.
bool widen(const char* path, wchar_t* wide) {
  if (MultiByteToWideChar(gUtf8Paths ? CP_UTF8 : CP_ACP, gUtf8Paths ? MB_ERR_INVALID_CHARS : 0,
                          path, -1, wide, static_cast<int>(kWidePathCapacity)) == 0) {
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
    }
    return false;
  }
  return true;
}

// A path of the system's (a full path) in the caller's encoding, into `path` of
// kOutputPathCapacity bytes. Only exact conversions: a character the ANSI code page lacks
// would otherwise become a look-alike and name another file. Returns false, with the
// last error set, when it does not fit or cannot be written exactly.
bool narrow(const wchar_t* wide, char* path) {
  const int capacity = static_cast<int>(kOutputPathCapacity);
  BOOL inexact = FALSE;
  const int length = pathsAreUtf8() ? WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1,
                                                          path, capacity, nullptr, nullptr)
                                    : WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1,
                                                          path, capacity, nullptr, &inexact);
  if (length == 0 || inexact) {
    if (length == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
    } else if (inexact) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    }
    path[0] = '\0';
    return false;
  }
  return true;
}

HANDLE handleOf(FileHandle file) {
  return reinterpret_cast<HANDLE>(file.native);
}

FileHandle fileOf(HANDLE handle) {
  return FileHandle{reinterpret_cast<intptr_t>(handle)};
}

// Only a regular file on a disk: no device (CON, NUL, COM1), pipe or directory.
bool describeDiskFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
  return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, info) &&
         (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                      true};
}

// ReadFile and WriteFile take 32-bit sizes.
DWORD chunkOf(size_t size) {
  const size_t kMaxChunk = 0x40000000;
  return static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
}

// The C library's number for a Windows error, so that callers word failures alike on
// every platform.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:  // Wine's word for a pipe whose reader has gone
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NO_UNICODE_TRANSLATION:
      return EILSEQ;
    default:
      return EIO;
  }
}

// The caller's standard handle that writes to this file (standard output first, so that
// the lines stay in order with the console text), or INVALID_HANDLE_VALUE. Standard
// input is not used: a handle's access cannot be asked for here.
HANDLE callerHandleOf(const FileIdentity& identity) {
  static const DWORD kOrder[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (const DWORD which : kOrder) {
    const HANDLE handle = GetStdHandle(which);
    BY_HANDLE_FILE_INFORMATION info;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && describeDiskFile(handle, &info) &&
        sameFile(identityOf(info), identity)) {
      return handle;
    }
  }
  return INVALID_HANDLE_VALUE;
}

size_t directoryLength(const wchar_t* path) {
  size_t length = 0;
  for (size_t i = 0; path[i] != L'\0'; ++i) {
    if (path[i] == L'\\' || path[i] == L'/' || (i == 1 && path[i] == L':')) {
      length = i + 1;
    }
  }
  return length;
}

// Six letters or digits that differ between runs and between calls of one run.
void fillSuffix(wchar_t* at) {
  static const char kSymbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";  // no case: one name
  static uint64_t calls = 0;
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  uint64_t mix = static_cast<uint64_t>(GetCurrentProcessId()) * 0x9E3779B97F4A7C15u;
  mix ^= static_cast<uint64_t>(counter.QuadPart) * 0xBF58476D1CE4E5B9u;
  mix ^= ++calls * 0x94D049BB133111EBu;
  mix ^= mix >> 31;
  for (size_t i = 0; i < kSuffixLength; ++i) {
    at[i] = static_cast<wchar_t>(kSymbols[mix % (sizeof kSymbols - 1)]);
    mix /= sizeof kSymbols - 1;
  }
}

// The old file's attributes that a file may be given (hidden, system, archive, not
// indexed), so that the replacement looks as the old file did. ReplaceFile does this on
// Windows; Wine's does not.
bool takeOverAttributes(HANDLE temporary, DWORD attributes) {
  const DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO basic;
  memset(&basic, 0, sizeof basic);  // times 0: left as they are
  basic.FileAttributes = (attributes & kKept) != 0 ? attributes & kKept : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(temporary, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// Puts the complete temporary file in the existing target's place, keeping the target's
// attributes and security (ReplaceFile). When ReplaceFile has already moved the old file
// away but could not rename the new one, the new one is moved there; should that fail
// too, it stays under its temporary name rather than be lost. Returns 0, or the errno of
// the failure when the target did not get the new content.
int replaceTarget(const wchar_t* target, const wchar_t* temporary, bool* keepTemporary) {
  if (ReplaceFileW(target, temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    return 0;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
    if (MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
      return 0;
    }
    *keepTemporary = true;
  }
  return errnoOf(error);
}

// Removes the file at a path this layer stored (so one it converted from UTF-16 exactly).
void removeStored(const char* path) {
  wchar_t wide[kWidePathCapacity];
  if (path[0] != '\0' && widen(path, wide)) {
    DeleteFileW(wide);
  }
}

// What is known of the file a wide path names now, without opening it for reading or
// writing; see identityOfPath.
bool describeWidePath(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* info) {
  // No access asked for and everything shared: works on a read-only file and on one
  // another program holds.
  const HANDLE handle = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool known =
      GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, info) != FALSE;
  CloseHandle(handle);
  return known;
}

bool identityOfWidePath(const wchar_t* path, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!describeWidePath(path, &info)) {
    return false;
  }
  *identity = identityOf(info);
  return true;
}

}  // namespace

void useUtf8Paths() {
  gUtf8Paths = true;
}

bool stampOfPath(const char* path, FileIdentity* identity, FileStamp* stamp) {
  wchar_t wide[kWidePathCapacity];
  BY_HANDLE_FILE_INFORMATION info;
  if (path == nullptr || !widen(path, wide) || !describeWidePath(wide, &info)) {
    return false;
  }
  *identity = identityOf(info);
  const auto ticks = [](const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
  };
  *stamp = FileStamp{ticks(info.ftLastWriteTime), ticks(info.ftCreationTime),
                     (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
  return true;
}

bool identityOfFile(FileHandle file, FileIdentity* identity) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file.native);
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !describeDiskFile(handle, &info)) {
    return false;
  }
  *identity = identityOf(info);
  return true;
}

bool identityOfPath(const char* path, FileIdentity* identity) {
  wchar_t wide[kWidePathCapacity];
  return path != nullptr && widen(path, wide) && identityOfWidePath(wide, identity);
}

InputOpen openInputFile(const char* path, FileHandle* file, FileIdentity* identity) {
  wchar_t wide[kWidePathCapacity];
  if (!widen(path, wide)) {
    errno = errnoOf(GetLastError());
    return InputOpen::kFailed;
  }
  // Share mode: others may read the file while it is loaded, nobody may write it.
  const HANDLE handle = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      return InputOpen::kInUse;
    }
    // A directory cannot be opened without backup semantics: access is denied.
    const DWORD attributes = GetFileAttributesW(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return InputOpen::kNotRegular;
    }
    errno = errnoOf(error);
    return InputOpen::kFailed;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!describeDiskFile(handle, &info)) {
    CloseHandle(handle);
    return InputOpen::kNotRegular;
  }
  file->native = reinterpret_cast<intptr_t>(handle);
  *identity = identityOf(info);
  return InputOpen::kOpened;
}

// ---- the output writer's primitives (output_platform.h) --------------------------------

int lastErrno() {
  return errnoOf(GetLastError());
}

int describePath(const char* path, Node* node) {
  wchar_t wide[kWidePathCapacity];
  if (!widen(path, wide)) {
    return lastErrno();  // names no file, so no input either
  }
  // No access asked for and everything shared: works on a read-only file and on one
  // another program holds.
  const HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  *node = Node{NodeKind::kRegular, FileIdentity{0, 0, false}};
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      node->kind = NodeKind::kMissing;
    } else if (attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      node->kind = NodeKind::kDirectory;
    }
    return 0;  // otherwise the open of the target says why it cannot be written
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    node->kind = NodeKind::kOther;  // NUL, CON, COM1, a pipe
  } else if (GetFileInformationByHandle(handle, &info)) {
    node->identity = identityOf(info);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      node->kind = NodeKind::kDirectory;
    }
  }
  CloseHandle(handle);
  return 0;
}

int copyCallerStream(const FileIdentity& identity, FileHandle* copy) {
  *copy = kNoFile;
  const HANDLE caller = callerHandleOf(identity);
  if (caller == INVALID_HANDLE_VALUE) {
    return 0;
  }
  HANDLE duplicate;
  if (!DuplicateHandle(GetCurrentProcess(), caller, GetCurrentProcess(), &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return lastErrno();
  }
  *copy = fileOf(duplicate);
  return 0;
}

bool copyDescriptorNamedBy(const char*, const FileIdentity&, FileHandle*) {
  return false;  // no links to descriptors here
}

// Held with no sharing, as every output is.
int openSpecial(const char* path, bool, FileHandle* file, Node* node) {
  wchar_t wide[kWidePathCapacity];
  if (!widen(path, wide)) {
    return lastErrno();
  }
  const HANDLE handle =
      CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return lastErrno();
  }
  BY_HANDLE_FILE_INFORMATION info;
  *node = Node{NodeKind::kOther, FileIdentity{0, 0, false}};
  if (describeDiskFile(handle, &info)) {
    *node = Node{NodeKind::kRegular, identityOf(info)};
  }
  *file = fileOf(handle);
  return 0;
}

// The full path: the temporary file goes to the same directory, and Wine's ReplaceFile
// takes no relative names.
int resolveTarget(const char* path, char* target) {
  wchar_t wide[kWidePathCapacity];
  wchar_t full[kWidePathCapacity];
  if (!widen(path, wide)) {
    return lastErrno();
  }
  const DWORD length = GetFullPathNameW(wide, static_cast<DWORD>(kWidePathCapacity), full, nullptr);
  if (length == 0) {
    return lastErrno();
  }
  if (length >= kWidePathCapacity) {
    return ENAMETOOLONG;
  }
  if (!narrow(full, target)) {
    return lastErrno();
  }
  return full[directoryLength(full)] == L'\0' ? EISDIR : 0;
}

// Held with no sharing until the commit: a file another program has open is refused,
// and none can open it meanwhile.
int openExistingTarget(const char* target, FileHandle* file, Node* node) {
  *file = kNoFile;
  wchar_t wide[kWidePathCapacity];
  if (!widen(target, wide)) {
    return lastErrno();
  }
  const HANDLE handle =
      CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : errnoOf(error);
  }
  *node = Node{NodeKind::kOther, FileIdentity{0, 0, false}};
  if (GetFileType(handle) == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
      const int error = lastErrno();
      CloseHandle(handle);
      return error;  // without an identity the inputs could not be protected
    }
    *node = Node{NodeKind::kRegular, identityOf(info)};
  }
  *file = fileOf(handle);
  return 0;
}

int holdTarget(FileHandle) {
  return 0;  // the open shares nothing
}

bool targetStillNamed(const char*, const FileIdentity&) {
  return true;  // held unshared: nobody can rename, replace or delete it
}

bool mustWriteInPlace(const char* target, FileHandle) {
  wchar_t wide[kWidePathCapacity];
  if (!widen(target, wide)) {
    return false;
  }
  const DWORD attributes = GetFileAttributesW(wide);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// NAME is cut to fit the name limit, a character kept whole or left out.
int createTemporary(const char* target, bool, char* temporary, FileHandle* file) {
  wchar_t wideTarget[kWidePathCapacity];
  if (!widen(target, wideTarget)) {
    return lastErrno();
  }
  const size_t dirLength = directoryLength(wideTarget);
  const wchar_t* name = wideTarget + dirLength;
  size_t nameLength = wcslen(name);
  if (nameLength > kMaxNameLength - 2 - kSuffixLength) {
    nameLength = kMaxNameLength - 2 - kSuffixLength;
    if (IS_HIGH_SURROGATE(name[nameLength - 1])) {
      --nameLength;
    }
  }
  // Without the system's long-path setting the file functions take at most MAX_PATH units.
  if (dirLength + nameLength + 2 + kSuffixLength >= MAX_PATH) {
    return ENAMETOOLONG;
  }
  wchar_t wide[kWidePathCapacity];
  wchar_t* at = wide;
  wmemcpy(at, wideTarget, dirLength);
  at += dirLength;
  *at++ = L'.';
  wmemcpy(at, name, nameLength);
  at += nameLength;
  *at++ = L'.';
  at[kSuffixLength] = L'\0';
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    fillSuffix(at);
    if (!narrow(wide, temporary)) {
      return lastErrno();
    }
    const HANDLE handle =
        CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      *file = fileOf(handle);
      return 0;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      return errnoOf(error);
    }
  }
  return EEXIST;
}

int takeOverLooks(FileHandle temporary, FileHandle held) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handleOf(held), &info) ||
      !takeOverAttributes(handleOf(temporary), info.dwFileAttributes)) {
    return lastErrno();
  }
  return 0;
}

int truncateTarget(FileHandle held) {
  return SetEndOfFile(handleOf(held)) ? 0 : lastErrno();  // the new handle stands at offset 0
}

int createTarget(const char* target, FileHandle* file, FileIdentity* identity) {
  wchar_t wide[kWidePathCapacity];
  if (!widen(target, wide)) {
    return lastErrno();
  }
  const HANDLE handle =
      CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return lastErrno();
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) {
    const int error = lastErrno();
    CloseHandle(handle);
    DeleteFileW(wide);
    return error;
  }
  *identity = identityOf(info);
  *file = fileOf(handle);
  return 0;
}

// ReplaceFile opens the target itself: the old file is released first.
int putInPlace(const char* temporary, const char* target, FileHandle held, bool* temporaryKept) {
  *temporaryKept = false;
  if (held.native != kNoFile.native) {
    CloseHandle(handleOf(held));
  }
  wchar_t wideTarget[kWidePathCapacity];
  wchar_t wideTemporary[kWidePathCapacity];
  if (!widen(target, wideTarget) || !widen(temporary, wideTemporary)) {
    return lastErrno();
  }
  if (held.native != kNoFile.native) {
    return replaceTarget(wideTarget, wideTemporary, temporaryKept);
  }
  return MoveFileExW(wideTemporary, wideTarget, MOVEFILE_REPLACE_EXISTING) ? 0 : lastErrno();
}

void removePath(const char* path) {
  removeStored(path);
}

// ---- files ------------------------------------------------------------------------------

long readFile(FileHandle file, void* buffer, size_t size) {
  DWORD got = 0;
  if (!ReadFile(handleOf(file), buffer, chunkOf(size), &got, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has closed it: its end, as the C library's read reports it.
    if (error == ERROR_BROKEN_PIPE) {
      return 0;
    }
    errno = errnoOf(error);
    return -1;
  }
  return static_cast<long>(got);
}

bool writeFile(FileHandle file, const void* data, size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(handleOf(file), next, chunkOf(size), &put, nullptr)) {
      errno = errnoOf(GetLastError());
      return false;
    }
    if (put == 0) {
      errno = EIO;  // nothing taken and no reason given: trying again would spin
      return false;
    }
    next += put;
    size -= put;
  }
  return true;
}

bool closeFile(FileHandle file) {
  if (!CloseHandle(handleOf(file))) {
    errno = errnoOf(GetLastError());
    return false;
  }
  return true;
}

}  // namespace trb2asc
