// The output writer's policy, written once over the platform's primitives
// (output_platform.h): which file an output path names, how it is held and checked, and
// how a new file takes the old one's place only when it is complete.
#include <errno.h>

#include "io/file.h"
#include "io/output_platform.h"

namespace trb2asc {

namespace {

constexpr int kOpenAttempts = 8;  // the path changing between the look and the open

// One try at opening; kChanged: the path changed under it, try again.
enum class Step { kOpened, kIsProtected, kFailed, kChanged };

Step failed(OutputFile* out, int error) {
  out->error = error;
  return Step::kFailed;
}

Step failedClosing(OutputFile* out, int error, FileHandle file) {
  closeFile(file);
  return failed(out, error);
}

void noteFailure(OutputFile* out, int error) {
  if (!out->failed) {
    out->failed = true;
    out->error = error;
  }
}

Step opened(OutputFile* out, FileHandle file, OutputKind kind) {
  out->file = file;
  out->kind = kind;
  return Step::kOpened;
}

// Errors of the temporary file's creation after which the target itself may still be
// written: the directory refuses new names but the file may be writable. Others (no
// room, no directory) would fail in place as well, or destroy the old content.
bool mayWriteInPlace(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG ||
         error == EEXIST;
}

// Removes the file this run created at the target, unless the path names another by now.
void removeCreated(const OutputFile* out) {
  FileIdentity named;
  if (identityOfPath(out->target, &named) && sameFile(named, out->created)) {
    removePath(out->target);
  }
}

// Removes the temporary file (when it was not kept) and forgets it, as one step for the
// ending-signal handler.
void dropTemporary(OutputFile* out, bool remove) {
  holdEndingSignals();
  if (remove) {
    removePath(out->temporary);
  }
  forgetTemporary(out);
  out->temporary[0] = '\0';
  releaseEndingSignals();
}

// Devices, FIFOs and the like: written as they are, never truncated.
Step openSpecialOutput(const char* path, bool fifo, const ProtectedInputs& inputs,
                       OutputFile* out) {
  FileHandle file;
  Node node;
  const int error = openSpecial(path, fifo, &file, &node);
  if (error != 0) {
    return failed(out, error);
  }
  if (node.kind == NodeKind::kRegular) {
    closeFile(file);
    return Step::kChanged;
  }
  if (isProtectedFile(node.identity, inputs)) {
    closeFile(file);
    return Step::kIsProtected;
  }
  return opened(out, file, OutputKind::kInPlace);
}

// The existing target, held and checked, written in place from offset 0.
Step truncateInPlace(FileHandle held, OutputFile* out) {
  const int error = truncateTarget(held);
  return error != 0 ? failedClosing(out, error, held) : opened(out, held, OutputKind::kInPlace);
}

// A missing target made in place, exclusively: a file this run created is never the input.
Step createInPlace(OutputFile* out) {
  FileHandle file;
  const int error = createTarget(out->target, &file, &out->created);
  if (error != 0) {
    return error == EEXIST ? Step::kChanged : failed(out, error);
  }
  return opened(out, file, OutputKind::kCreatedInPlace);
}

// The new file beside the target, registered for removal on an ending signal before it
// exists, so that no moment remains in which a signal would leave it behind.
int createRegisteredTemporary(OutputFile* out, bool replacing, FileHandle* file) {
  holdEndingSignals();
  registerTemporary(out);
  const int error = createTemporary(out->target, replacing, out->temporary, file);
  if (error != 0) {
    forgetTemporary(out);
    out->temporary[0] = '\0';
  }
  releaseEndingSignals();
  return error;
}

// A regular file, or nothing yet, at the path. `named`: what the path named a moment ago.
Step openRegular(const char* path, const Node& named, const ProtectedInputs& inputs,
                 OutputFile* out) {
  int error = resolveTarget(path, out->target);
  if (error != 0) {
    return failed(out, error);
  }
  if (named.identity.known) {
    // The links' text must lead to the file the path names. A descriptor's link
    // (/proc/self/fd/N) to a deleted file reads "NAME (deleted)": no path of it at all.
    FileIdentity atTarget;
    if (!identityOfPath(out->target, &atTarget) || !sameFile(atTarget, named.identity)) {
      Node now;
      if (describePath(path, &now) != 0 || !sameFile(now.identity, named.identity)) {
        return Step::kChanged;
      }
      FileHandle copy;
      return copyDescriptorNamedBy(path, named.identity, &copy)
                 ? opened(out, copy, OutputKind::kCallerStream)
                 : failed(out, ENOENT);  // nothing by that name could be written or replaced
    }
  }
  // The existing target is opened for writing (not truncated): it must be writable, as
  // for a write in place, and it is held so that other runs are refused until the commit.
  FileHandle held;
  Node old;
  error = openExistingTarget(out->target, &held, &old);
  if (error != 0) {
    return failed(out, error);
  }
  if (held.native != kNoFile.native) {
    if (old.kind != NodeKind::kRegular) {
      closeFile(held);
      return Step::kChanged;
    }
    // An existing file can be the input (a link to it, or a file renamed over its path).
    if (isProtectedFile(old.identity, inputs)) {
      closeFile(held);
      return Step::kIsProtected;
    }
    error = holdTarget(held);
    if (error != 0) {
      return failedClosing(out, error, held);
    }
    if (!targetStillNamed(out->target, old.identity)) {
      closeFile(held);
      return Step::kChanged;
    }
    if (mustWriteInPlace(out->target, held)) {
      return truncateInPlace(held, out);
    }
  }
  const bool replacing = held.native != kNoFile.native;
  FileHandle temporary;
  error = createRegisteredTemporary(out, replacing, &temporary);
  if (error != 0) {
    if (!mayWriteInPlace(error)) {
      return replacing ? failedClosing(out, error, held) : failed(out, error);
    }
    return replacing ? truncateInPlace(held, out) : createInPlace(out);
  }
  if (replacing) {
    error = takeOverLooks(temporary, held);
    if (error != 0) {
      closeFile(temporary);
      dropTemporary(out, true);
      return failedClosing(out, error, held);
    }
  }
  out->held = held;
  return opened(out, temporary, OutputKind::kReplacement);
}

Step tryOpen(const char* path, const ProtectedInputs& inputs, OutputFile* out) {
  Node named;
  const int looked = describePath(path, &named);
  if (looked != 0) {
    return failed(out, looked);
  }
  if (named.kind == NodeKind::kMissing) {
    return openRegular(path, named, inputs, out);  // a new file (or a dangling link's)
  }
  // Checked before any open for writing, so that a read-only input is still reported as
  // the input rather than as a file that cannot be opened.
  if (isProtectedFile(named.identity, inputs)) {
    return Step::kIsProtected;
  }
  // Our own open would stand at offset 0 and overwrite what the caller's descriptor
  // wrote (the console text, an appended log). The descriptor belongs to the caller: it
  // is not locked, switched to blocking or truncated.
  if (named.identity.known) {
    FileHandle caller;
    const int error = copyCallerStream(named.identity, &caller);
    if (error != 0) {
      return failed(out, error);
    }
    if (caller.native != kNoFile.native) {
      return opened(out, caller, OutputKind::kCallerStream);
    }
  }
  switch (named.kind) {
    case NodeKind::kDirectory:
      return failed(out, EISDIR);
    case NodeKind::kFifo:
    case NodeKind::kOther:
      return openSpecialOutput(path, named.kind == NodeKind::kFifo, inputs, out);
    case NodeKind::kMissing:
    case NodeKind::kRegular:
      break;
  }
  return openRegular(path, named, inputs, out);
}

// Forgets the output's files once they are closed. Failures stay recorded for the caller.
void forgetFiles(OutputFile* out) {
  out->file = kNoFile;
  out->held = kNoFile;
  out->temporary[0] = '\0';
}

}  // namespace

OutputOpen openOutputFile(const char* path, const ProtectedInputs& inputs, OutputFile* out) {
  out->file = kNoFile;
  out->held = kNoFile;
  out->kind = OutputKind::kInPlace;
  out->failed = false;
  out->error = 0;
  out->created = FileIdentity{0, 0, false};
  out->nextTemporary = nullptr;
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
  if (!writeFile(out->file, data, size)) {
    noteFailure(out, errno);
    return false;
  }
  return true;
}

bool commitOutputFile(OutputFile* out) {
  if (!closeFile(out->file)) {
    noteFailure(out, errno);  // e.g. a network file system reporting a lost write
  }
  if (out->kind == OutputKind::kReplacement) {
    bool kept = false;
    if (!out->failed) {
      const int error = putInPlace(out->temporary, out->target, out->held, &kept);
      if (error != 0) {
        noteFailure(out, error);
      }
    } else if (out->held.native != kNoFile.native) {
      closeFile(out->held);
    }
    // Forgotten only now: a signal before the rename still finds the file to remove, one
    // after it finds nothing left under that name.
    dropTemporary(out, out->failed && !kept);
  } else if (out->kind == OutputKind::kCreatedInPlace && out->failed) {
    removeCreated(out);
  }
  forgetFiles(out);
  return !out->failed;
}

void abandonOutputFile(OutputFile* out) {
  closeFile(out->file);
  if (out->kind == OutputKind::kReplacement) {
    if (out->held.native != kNoFile.native) {
      closeFile(out->held);
    }
    dropTemporary(out, true);
  } else if (out->kind == OutputKind::kCreatedInPlace) {
    removeCreated(out);
  }
  forgetFiles(out);
}

}  // namespace trb2asc
