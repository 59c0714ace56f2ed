/* Runs a program once, standard input and output on /dev/null, and prints its peak
 * resident memory in KiB: the child's own high-water mark (VmHWM), read while it is
 * stopped at its exit, as alternate_runs reads it (the rusage figure would include the
 * parent's pages that the child had before exec). Exits 2 when the program cannot be
 * run or does not exit with status 0.
 * Usage: peak_memory PROGRAM [ARG...] */
#define _GNU_SOURCE
#include <stdio.h>

#include "peak_memory.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: peak_memory PROGRAM [ARG...]\n");
    return 2;
  }
  int status;
  const long kib = peakMemoryKib(argv + 1, &status);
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
