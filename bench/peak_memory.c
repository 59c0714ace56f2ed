/* Runs a program once, standard input and output on /dev/null, and prints its peak
 * resident memory in KiB: the child's own high-water mark (VmHWM), read while it is
 * stopped at its exit, as alternate_runs reads it (the rusage figure would include the
 * parent's pages that the child had before exec). Exits 2 when the program cannot be
 * run or does not exit with status 0.
 * Usage: peak_memory PROGRAM [ARG...] */
#define _GNU_SOURCE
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

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: peak_memory PROGRAM [ARG...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    ptrace(PTRACE_TRACEME, 0, NULL, NULL);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status;
  waitpid(pid, &status, 0); /* stopped at exec */
  if (!WIFSTOPPED(status)) {
    fprintf(stderr, "peak_memory: cannot run %s\n", argv[1]);
    return 2;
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "peak_memory: %s failed\n", argv[1]);
    return 2;
  }
  if (kib < 0) {
    fprintf(stderr, "peak_memory: no memory figure for %s\n", argv[1]);
    return 2;
  }
  printf("%ld\n", kib);
  return 0;
}
