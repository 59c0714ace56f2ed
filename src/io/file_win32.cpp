#include <errno.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#include "io/file.h"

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

OutputOpen failed(OutputFile* out, DWORD error) {
  out->error = errnoOf(error);
  return OutputOpen::kFailed;
}

void noteFailure(OutputFile* out, DWORD error) {
  if (!out->failed) {
    out->failed = true;
    out->error = errnoOf(error);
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

// Creates `.NAME.XXXXXX` beside the target (its full path), exclusively (CREATE_NEW): a
// file this run made, so never the input, whatever file index it gets. Its path is left
// in `temporary` and, in the caller's encoding, in out->temporary.
HANDLE createTemporary(const wchar_t* target, wchar_t* temporary, OutputFile* out) {
  const size_t dirLength = directoryLength(target);
  const wchar_t* name = target + dirLength;
  size_t nameLength = wcslen(name);
  if (nameLength > kMaxNameLength - 2 - kSuffixLength) {
    nameLength = kMaxNameLength - 2 - kSuffixLength;
    if (IS_HIGH_SURROGATE(name[nameLength - 1])) {
      --nameLength;  // a character is kept whole or left out
    }
  }
  // Without the system's long-path setting the file functions take at most MAX_PATH units.
  if (dirLength + nameLength + 2 + kSuffixLength >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  wchar_t* at = temporary;
  wmemcpy(at, target, dirLength);
  at += dirLength;
  *at++ = L'.';
  wmemcpy(at, name, nameLength);
  at += nameLength;
  *at++ = L'.';
  at[kSuffixLength] = L'\0';
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    fillSuffix(at);
    if (!narrow(temporary, out->temporary)) {
      return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE ||
        (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) {
      return handle;
    }
  }
  return INVALID_HANDLE_VALUE;
}

// Errors of the temporary file's creation after which the target itself may still be
// written: the directory refuses new names, but the file may be writable.
bool mayWriteInPlace(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_FILE_EXISTS ||
         error == ERROR_ALREADY_EXISTS;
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

// The existing target (held, checked), written in place from offset 0.
OutputOpen truncateInPlace(HANDLE held, OutputFile* out) {
  if (!SetEndOfFile(held)) {  // the new handle stands at offset 0
    const DWORD error = GetLastError();
    CloseHandle(held);
    return failed(out, error);
  }
  out->file = fileOf(held);
  out->kind = OutputKind::kInPlace;
  return OutputOpen::kOpened;
}

// Puts the complete temporary file in the existing target's place, keeping the target's
// attributes and security (ReplaceFile). When ReplaceFile has already moved the old file
// away but could not rename the new one, the new one is moved there; should that fail
// too, it stays under its temporary name rather than be lost. Returns false, with the
// failure noted, when the target did not get the new content.
bool replaceTarget(const wchar_t* target, const wchar_t* temporary, OutputFile* out,
                   bool* keepTemporary) {
  if (ReplaceFileW(target, temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
    if (MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
      return true;
    }
    *keepTemporary = true;
  }
  noteFailure(out, error);
  return false;
}

// Removes the file at a path this layer stored (so one it converted from UTF-16 exactly).
void removeStored(const char* path) {
  wchar_t wide[kWidePathCapacity];
  if (path[0] != '\0' && widen(path, wide)) {
    DeleteFileW(wide);
  }
}

void forgetFiles(OutputFile* out) {
  out->file = fileOf(INVALID_HANDLE_VALUE);
  out->held = fileOf(INVALID_HANDLE_VALUE);
  out->temporary[0] = '\0';
}

// The identity of the file a wide path names now; see identityOfPath.
bool identityOfWidePath(const wchar_t* path, FileIdentity* identity) {
  // No access asked for and everything shared: works on a read-only file and on one
  // another program holds.
  const HANDLE handle = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known =
      GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) != FALSE;
  CloseHandle(handle);
  if (known) {
    *identity = identityOf(info);
  }
  return known;
}

}  // namespace

void useUtf8Paths() {
  gUtf8Paths = true;
}

bool stampOfPath(const char* path, FileIdentity* identity, FileStamp* stamp) {
  wchar_t wide[kWidePathCapacity];
  if (path == nullptr || !widen(path, wide)) {
    return false;
  }
  const HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known =
      GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) != FALSE;
  CloseHandle(handle);
  if (known) {
    *identity = identityOf(info);
    const auto ticks = [](const FILETIME& time) {
      return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                  time.dwLowDateTime);
    };
    *stamp = FileStamp{ticks(info.ftLastWriteTime), ticks(info.ftCreationTime),
                       (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
  }
  return known;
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

OutputOpen openOutputFile(const char* path, const ProtectedInputs& inputs, OutputFile* out) {
  out->file = fileOf(INVALID_HANDLE_VALUE);
  out->held = fileOf(INVALID_HANDLE_VALUE);
  out->kind = OutputKind::kInPlace;
  out->failed = false;
  out->error = 0;
  out->target[0] = '\0';
  out->temporary[0] = '\0';
  wchar_t wide[kWidePathCapacity];
  if (!widen(path, wide)) {
    return failed(out, GetLastError());  // names no file, so no input either
  }
  // Checked before any open for writing, so that a read-only input is still reported as
  // the input rather than as a file that cannot be opened.
  if (pathNamesProtectedFile(path, inputs)) {
    return OutputOpen::kIsProtected;
  }
  FileIdentity named;
  if (identityOfWidePath(wide, &named)) {
    const HANDLE caller = callerHandleOf(named);
    if (caller != INVALID_HANDLE_VALUE) {
      // Written through the caller's handle, at its position; our own open would start at
      // offset 0 (or be refused while the caller's handle holds the file).
      HANDLE copy;
      if (!DuplicateHandle(GetCurrentProcess(), caller, GetCurrentProcess(), &copy, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
        return failed(out, GetLastError());
      }
      out->file = fileOf(copy);
      out->kind = OutputKind::kCallerStream;
      return OutputOpen::kOpened;
    }
  }
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    out->error = EISDIR;
    return OutputOpen::kFailed;
  }
  // The full path: the temporary file goes to the same directory, and Wine's ReplaceFile
  // takes no relative names.
  wchar_t target[kWidePathCapacity];
  const DWORD length =
      GetFullPathNameW(wide, static_cast<DWORD>(kWidePathCapacity), target, nullptr);
  if (length == 0) {
    return failed(out, GetLastError());
  }
  if (length >= kWidePathCapacity) {
    out->error = ENAMETOOLONG;
    return OutputOpen::kFailed;
  }
  if (!narrow(target, out->target)) {
    return failed(out, GetLastError());
  }
  // An existing file is held with no sharing until the commit: a file another program
  // has open is refused, and none can open it meanwhile. It must be writable (a
  // read-only file is refused, not replaced).
  const HANDLE held =
      CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info;
  if (held == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
      return failed(out, error);
    }
  } else {
    if (GetFileType(held) != FILE_TYPE_DISK) {
      out->file = fileOf(held);  // NUL, CON, COM1, a pipe: written as they are
      return OutputOpen::kOpened;
    }
    if (!GetFileInformationByHandle(held, &info)) {
      const DWORD error = GetLastError();
      CloseHandle(held);
      return failed(out, error);  // without an identity the inputs could not be protected
    }
    if (isProtectedFile(identityOf(info), inputs)) {
      CloseHandle(held);
      return OutputOpen::kIsProtected;
    }
    // A symbolic link stays what it is: the file it leads to is written in place.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return truncateInPlace(held, out);
    }
  }
  wchar_t temporaryPath[kWidePathCapacity];
  const HANDLE temporary = createTemporary(target, temporaryPath, out);
  if (temporary == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    out->temporary[0] = '\0';
    if (!mayWriteInPlace(error)) {
      if (held != INVALID_HANDLE_VALUE) {
        CloseHandle(held);
      }
      return failed(out, error);
    }
    if (held != INVALID_HANDLE_VALUE) {
      return truncateInPlace(held, out);
    }
    // A missing target made in place, exclusively: never the input.
    const HANDLE created =
        CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
      return failed(out, GetLastError());
    }
    out->file = fileOf(created);
    out->kind = OutputKind::kCreatedInPlace;
    return OutputOpen::kOpened;
  }
  if (held != INVALID_HANDLE_VALUE && !takeOverAttributes(temporary, info.dwFileAttributes)) {
    const DWORD error = GetLastError();
    CloseHandle(temporary);
    DeleteFileW(temporaryPath);
    out->temporary[0] = '\0';
    CloseHandle(held);
    return failed(out, error);
  }
  out->file = fileOf(temporary);
  out->held = fileOf(held);
  out->kind = OutputKind::kReplacement;
  return OutputOpen::kOpened;
}

bool writeOutputFile(OutputFile* out, const void* data, size_t size) {
  if (out->failed) {
    return false;
  }
  if (!writeFile(out->file, data, size)) {
    out->failed = true;
    out->error = errno;
    return false;
  }
  return true;
}

bool commitOutputFile(OutputFile* out) {
  if (!CloseHandle(handleOf(out->file))) {
    noteFailure(out, GetLastError());
  }
  if (out->kind == OutputKind::kReplacement) {
    const HANDLE held = handleOf(out->held);
    bool keepTemporary = false;
    if (held != INVALID_HANDLE_VALUE) {
      CloseHandle(held);  // ReplaceFile opens the target itself
    }
    wchar_t target[kWidePathCapacity];
    wchar_t temporary[kWidePathCapacity];
    if (!widen(out->target, target) || !widen(out->temporary, temporary)) {
      noteFailure(out, GetLastError());
    } else if (!out->failed) {
      if (held != INVALID_HANDLE_VALUE) {
        replaceTarget(target, temporary, out, &keepTemporary);
      } else if (!MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
        noteFailure(out, GetLastError());
      }
    }
    if (out->failed && !keepTemporary) {
      removeStored(out->temporary);
    }
  } else if (out->kind == OutputKind::kCreatedInPlace && out->failed) {
    removeStored(out->target);
  }
  forgetFiles(out);
  return !out->failed;
}

void abandonOutputFile(OutputFile* out) {
  CloseHandle(handleOf(out->file));
  if (out->kind == OutputKind::kReplacement) {
    if (handleOf(out->held) != INVALID_HANDLE_VALUE) {
      CloseHandle(handleOf(out->held));
    }
    removeStored(out->temporary);
  } else if (out->kind == OutputKind::kCreatedInPlace) {
    removeStored(out->target);
  }
  forgetFiles(out);
}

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
  return CloseHandle(handleOf(file)) != FALSE;
}

}  // namespace trb2asc
