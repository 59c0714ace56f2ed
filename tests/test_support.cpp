/*
 * Gives tests temporary directory trees, whole-file reads and writes, and runs of a built program
 * as a child process. startProgram forks, gives the child a new session, its directory, standard
 * streams, signal dispositions, a file size limit and an optional switch to the user nobody, then
 * execs it. The parent keeps the pipes' reading ends in a StartedProgram, which must later be
 * passed to finishProgram. finishProgram polls both pipes until they close or the deadline passes,
 * then reaps the child with wait4 for its status and peak memory. runTraced runs the child under
 * ptrace and stops it at each system call so a callback can kill it.
 */
#include "test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The texts as exec wants them: pointers into them, then a null pointer.
std::vector<char*> nullTerminatedPointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    // The pointer goes into the string's own buffer, so the texts must outlive the pointers and
    // must not change size before exec reads them in the child.
    pointers.push_back(&text[0]);
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Used as both the user id and the group id when a run drops to the user nobody.
constexpr uid_t kNobody = 65534;

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/trb2asc-test-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the created path; on failure
  // path stays empty and the destructor removes nothing.
  if (mkdtemp(&pattern[0]) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    return;
  }
  path = pattern;
  // mkdtemp creates the directory with mode 0700; 0755 lets a child that became nobody enter and
  // read it.
  chmod(path.c_str(), 0755);
}

TempDir::~TempDir() {
  if (!path.empty()) {
    removeTree(path);
  }
}

void removeTree(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a symbolic link is unlinked itself and never descended into.
  if (lstat(path.c_str(), &info) != 0) {
    return;
  }
  if (!S_ISDIR(info.st_mode)) {
    unlink(path.c_str());
    return;
  }
  chmod(path.c_str(), 0700);  // read-only directories made by a test must still go
  if (DIR* stream = opendir(path.c_str())) {
    while (const dirent* entry = readdir(stream)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") {
        removeTree(path + "/" + name);
      }
    }
    closedir(stream);
  }
  // Errors are ignored here, so a tree that cannot be fully removed is left behind without a
  // report.
  rmdir(path.c_str());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // An ASSERT_ failure returns from writeFile only; the calling test carries on after it.
  ASSERT_NE(file, nullptr) << "cannot create " << path;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The stream is closed before the write result is checked, so a failed write still releases the
  // file, and an error from the final flush at close is reported too.
  ASSERT_EQ(std::fclose(file), 0) << path;
  ASSERT_TRUE(written) << "cannot write " << path;
}

std::string readFile(const std::string& path, bool* exists) {
  std::string content;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ssize_t got = -1;
  if (fd != -1) {
    char chunk[1 << 16];
    while ((got = read(fd, chunk, sizeof chunk)) > 0) {
      content.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
  }
  // exists is true only when the open worked and read reached end of file (got 0); a missing file
  // leaves got at -1, and a read error stops with -1 even if some bytes were appended.
  if (exists != nullptr) {
    *exists = got == 0;
  }
  return content;
}

bool fileExists(const std::string& path) {
  // access follows symbolic links, so a dangling link counts as missing.
  return access(path.c_str(), F_OK) == 0;
}

StartedProgram startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& dir, bool asNobody,
                            const std::string& mustNotWrite) {
  // The other fields keep their defaults: a pipe for standard output, standard error to a pipe,
  // /dev/null as input and no size limit.
  StartOptions options;
  options.asNobody = asNobody;
  options.mustNotWrite = mustNotWrite;
  return startProgram(program, arguments, dir, options);
}

namespace {

// Makes the pipe's writing end non-blocking and fills the pipe. Returns the bytes put in.
std::size_t fillPipe(int writeEnd) {
  fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  std::size_t filled = 0;
  const std::string chunk(4096, '.');
  // The chunk halves from 4096 down to 1, so the last space in the pipe is filled too; a
  // non-blocking write that does not fit fails with EAGAIN and moves on to the next smaller size.
  for (std::size_t size = chunk.size(); size > 0; size /= 2) {
    ssize_t put;
    while ((put = write(writeEnd, chunk.data(), size)) > 0) {
      filled += static_cast<std::size_t>(put);
    }
  }
  return filled;
}

}  // namespace

StartedProgram startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& dir, const StartOptions& options) {
  StartedProgram started;
  int outputPipe[2];
  int errorsPipe[2];
  // O_CLOEXEC closes the pipe ends at exec; dup2 gives the copies on 0 to 2 no such flag, so only
  // those survive in the program.
  if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorsPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed";
    return started;
  }
  const StandardOutput output = options.standardOutput;
  const bool toPipe = output == StandardOutput::kPipe ||
                      output == StandardOutput::kPipeWithoutReader ||
                      output == StandardOutput::kFullNonBlockingPipe;
  if (output == StandardOutput::kPipeWithoutReader) {
    // Closing the only reading end before fork means the program writes to a pipe without a
    // reader; outputFd stays -1, so finishProgram reads standard error alone.
    close(outputPipe[0]);
    outputPipe[0] = -1;
  }
  if (output == StandardOutput::kFullNonBlockingPipe) {
    // The count lets finishProgram cut the filler, which sits ahead of everything the program
    // writes, from the front of the output.
    started.prefilled = fillPipe(outputPipe[1]);
  }
  const int fileFlags =
      O_WRONLY | O_CREAT | (output == StandardOutput::kFileAppended ? O_APPEND : O_TRUNC);
  // argv[0] is the program text itself and is also the path execv runs.
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = nullTerminatedPointers(argvText);

  // Built before fork, because allocating in the child is not async-signal-safe.
  const std::string inputPath = options.inputFile.empty() ? "/dev/null" : options.inputFile;
  // Taken before fork; finishProgram measures its deadline and the run's seconds from here.
  started.started = std::chrono::steady_clock::now();
  started.pid = fork();
  if (started.pid == 0) {
    // Only async-signal-safe calls from here to exec.
    setsid();
    // chdir comes before the opens, so relative inputFile, errorFile and outputFile are resolved
    // inside dir.
    if (chdir(dir.c_str()) != 0) {
      _exit(kExitNoExec);
    }
    const int inputFd = open(inputPath.c_str(), O_RDONLY);
    const int errorFd = options.errorFile.empty()
                            ? errorsPipe[1]
                            : open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Any failure to set up input or errors ends the child with kExitNoExec, the same status a
    // failed exec gives.
    if (inputFd == -1 || dup2(inputFd, 0) == -1 || errorFd == -1 || dup2(errorFd, 2) == -1) {
      _exit(kExitNoExec);
    }
    const int outputFd = toPipe ? outputPipe[1] : open(options.outputFile.c_str(), fileFlags, 0644);
    if (outputFd == -1 || dup2(outputFd, 1) == -1) {
      _exit(kExitNoExec);
    }
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    // An ignored disposition inherited from the test runner would survive exec, so both signals
    // are set back to default before it.
    sigaction(SIGPIPE, &byDefault, nullptr);
    sigaction(SIGXFSZ, &byDefault, nullptr);
    if (options.fileSizeLimit >= 0) {
      // Soft and hard limits are both set, so the program cannot raise the soft limit again.
      const rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                            static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(kExitNoExec);
      }
    }
    // Only a root test process changes user; for any other user asNobody has no effect.
    if (options.asNobody && geteuid() == 0) {
      // Groups are cleared and the gid set before setuid, because after setuid the process no
      // longer has the privilege to change them.
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
        _exit(kExitNoPrivilegeDrop);
      }
      // access checks with the real uid, which setuid has just changed to nobody, so W_OK reflects
      // nobody's permissions.
      if (!options.mustNotWrite.empty() && access(options.mustNotWrite.c_str(), W_OK) == 0) {
        _exit(kExitStillWritable);
      }
    }
    // execv does no PATH search and passes the test's environment on unchanged.
    execv(argv[0], argv.data());
    _exit(kExitNoExec);
  }
  // The parent drops its writing ends so that reads see end of file once the program and anything
  // holding its copies close theirs.
  close(outputPipe[1]);
  close(errorsPipe[1]);
  started.outputFd = outputPipe[0];
  started.errorsFd = errorsPipe[0];
  return started;
}

ProgramRun finishProgram(const StartedProgram& program, int timeoutSeconds) {
  ProgramRun run;
  // A pid of -1 comes from a failed pipe2 or fork; the run is returned unfinished with no output.
  if (program.pid <= 0) {
    return run;
  }
  const auto deadline = program.started + std::chrono::seconds(timeoutSeconds);
  if (program.prefilled > 0) {
    // The full pipe is left full for a while, so that the program meets it full.
    const auto drainAt = program.started + std::chrono::milliseconds(500);
    siginfo_t info;
    do {
      info.si_pid = 0;
      // WNOWAIT only looks at whether the child has exited without reaping it, so wait4 below
      // still gets its status and resource usage; the loop checks every 5 ms for up to 500 ms
      // after the start.
      if (waitid(P_PID, static_cast<id_t>(program.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        break;
      }
      usleep(5000);
    } while (info.si_pid == 0 && std::chrono::steady_clock::now() < drainAt);
  }
  // poll skips entries with a negative fd, so a pipe that is missing or already closed stays in
  // the array harmlessly.
  pollfd fds[2] = {{program.outputFd, POLLIN, 0}, {program.errorsFd, POLLIN, 0}};
  std::string* sinks[2] = {&run.output, &run.errors};
  int open = (program.outputFd >= 0 ? 1 : 0) + (program.errorsFd >= 0 ? 1 : 0);
  bool timedOut = false;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The poll timeout is what is left of the overall deadline, measured again on each pass.
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP is included so that a closed writing end leads to a read of 0, which closes this
      // side.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char chunk[4096];
        const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
        if (got > 0) {
          sinks[i]->append(chunk, static_cast<std::size_t>(got));
        } else {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        }
      }
    }
  }
  if (timedOut) {
    ADD_FAILURE() << "the program did not end within " << timeoutSeconds << " s";
    // After SIGKILL the blocking wait4 below reaps the child and the run reports finished false.
    kill(program.pid, SIGKILL);
  }
  // Only after a timeout can descriptors still be open here.
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) {
      close(fd.fd);
    }
  }
  int status = 0;
  rusage usage{};
  // wait4 is retried when a signal interrupts it; usage then holds the child's resource totals,
  // including its peak resident size.
  while (wait4(program.pid, &status, 0, &usage) == -1 && errno == EINTR) {
  }
  // For example, with 4096 filler bytes and 4110 bytes read, the program's 14 bytes remain; an
  // erase count larger than the string removes everything.
  run.output.erase(0, program.prefilled);
  run.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - program.started).count();
  run.finished = !timedOut;
  // A child ended by a signal, including the timeout kill, reports -1.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxResidentKb = usage.ru_maxrss;
  return run;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& dir) {
  return finishProgram(startProgram(program, arguments, dir));
}

namespace {

// Exit status of a child whose PTRACE_TRACEME fails; runTraced reports that run as traced false.
constexpr int kExitNoTrace = 123;

// The environment for a traced run: ASAN_OPTIONS gains detect_leaks=0, since the leak
// check stops the program's threads with ptrace, which a traced program cannot do.
std::vector<std::string> tracedEnvironment() {
  std::vector<std::string> environment;
  // Used as it stands when the environment has no ASAN_OPTIONS.
  std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // rfind at position 0 tests for the prefix only.
    if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
      // The existing options are kept, with detect_leaks=0 appended after them.
      asanOptions = text + ":detect_leaks=0";
    } else {
      environment.push_back(text);
    }
  }
  environment.push_back(asanOptions);
  return environment;
}

void drain(int fd, std::string* sink) {
  char chunk[4096];
  ssize_t got;
  // On the non-blocking pipe, read returns -1 with EAGAIN once nothing is waiting, so the loop
  // ends without blocking.
  while ((got = read(fd, chunk, sizeof chunk)) > 0) {
    sink->append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

TracedRun runTraced(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& dir,
                    const std::function<TraceAction(const SystemCallEntry&)>& onEntry,
                    int killSignal) {
  TracedRun run;
  int outputPipe[2];
  // Non-blocking so that drain returns while the child is stopped and has nothing more to write.
  if (pipe2(outputPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    ADD_FAILURE() << "pipe2 failed";
    return run;
  }
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = nullTerminatedPointers(argvText);
  // Built before fork, like argv, since the child must not allocate.
  std::vector<std::string> environmentText = tracedEnvironment();
  std::vector<char*> environment = nullTerminatedPointers(environmentText);

  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    setsid();
    const int devNull = open("/dev/null", O_RDONLY);
    // Standard output and standard error share one pipe, so their texts interleave; F_SETFL 0
    // makes the child's writing end blocking again, while the parent's reading end stays
    // non-blocking.
    if (devNull == -1 || dup2(devNull, 0) == -1 || dup2(outputPipe[1], 1) == -1 ||
        dup2(outputPipe[1], 2) == -1 || fcntl(1, F_SETFL, 0) == -1 || chdir(dir.c_str()) != 0) {
      _exit(kExitNoExec);
    }
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &byDefault, nullptr);
    sigaction(SIGXFSZ, &byDefault, nullptr);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(kExitNoTrace);
    }
    execve(argv[0], argv.data(), environment.data());  // stops with SIGTRAP once started
    _exit(kExitNoExec);
  }
  // Closing this end lets reads see end of file once the child's copies are gone.
  close(outputPipe[1]);
  int status = 0;
  bool first = true;
  int deliver = 0;
  for (;;) {
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    // Draining at each stop keeps the pipe from filling up, which would block the child in a
    // write.
    drain(outputPipe[0], &run.output);
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      break;
    }
    deliver = 0;
    // The first stop is the SIGTRAP from exec; TRACESYSGOOD marks system call stops with SIGTRAP |
    // 0x80 so that they differ from a real SIGTRAP, and EXITKILL kills the child if the tracer
    // goes away.
    if (first) {
      first = false;
      run.traced = true;
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    } else if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info;
      std::memset(&info, 0, sizeof info);
      // PTRACE_SYSCALL stops at both entry and exit; only entry stops are counted and passed to
      // onEntry.
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        ++run.entries;
        SystemCallEntry entry;
        entry.number = info.entry.nr;
        std::memcpy(entry.args, info.entry.args, sizeof entry.args);
        if (onEntry(entry) == TraceAction::kKill) {
          // The signal is sent while the child is stopped at the entry, before PTRACE_SYSCALL
          // below resumes it.
          kill(pid, killSignal);
          run.killed = true;
        }
      }
    } else if (WSTOPSIG(status) != SIGTRAP) {
      deliver = WSTOPSIG(status);  // the program's own signals go on to it
    }
    // Resumes until the next system call entry or exit, passing on the stop's signal, or none when
    // deliver is 0.
    ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
  }
  drain(outputPipe[0], &run.output);
  close(outputPipe[0]);
  // The child's own exit with kExitNoTrace means tracing could not start, so no exit status is
  // reported.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kExitNoTrace) {
    run.traced = false;
    return run;
  }
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
