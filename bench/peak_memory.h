/* The peak resident memory of one run of a program: the child's own high-water mark
 * (VmHWM), read while it is stopped at its exit under ptrace. The rusage figure would
 * include the parent's pages that the child had before exec. Shared by alternate_runs and
 * peak_memory; include after defining _GNU_SOURCE. */
#ifndef TRB2ASC_BENCH_PEAK_MEMORY_H_
#define TRB2ASC_BENCH_PEAK_MEMORY_H_

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

static long highWaterKib(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  long kib = -1;
  char line[256];
  while (status != NULL && fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
      break;
    }
  }
  if (status != NULL) {
    fclose(status);
  }
  return kib;
}

/* Runs argv (argv[0] the program's path) once, standard input and output on /dev/null.
 * Returns its peak in KiB, or -1 when it could not be traced or gave no figure;
 * *exitStatus receives the wait status at its end. */
static long peakMemoryKib(char** argv, int* exitStatus) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    ptrace(PTRACE_TRACEME, 0, NULL, NULL);
    execv(argv[0], argv);
    _exit(127);
  }
  int status;
  waitpid(pid, &status, 0); /* stopped at exec */
  *exitStatus = status;
  if (!WIFSTOPPED(status)) {
    return -1;
  }
  ptrace(PTRACE_SETOPTIONS, pid, NULL, (void*)(long)PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, pid, NULL, NULL);
  long kib = -1;
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      kib = highWaterKib(pid);
      ptrace(PTRACE_CONT, pid, NULL, NULL);
    } else {
      ptrace(PTRACE_CONT, pid, NULL, (void*)(long)WSTOPSIG(status));
    }
  }
  *exitStatus = status;
  return kib;
}

#endif /* TRB2ASC_BENCH_PEAK_MEMORY_H_ */
