/* Runs two to four programs in turn, round after round, in the current directory,
 * stdin and stdout on /dev/null, and reports the median wall time of each, the peak
 * resident memory of each, and for the last program its per-round ratios to each of the
 * others (last / other): their median, the 95% confidence interval of that median, and
 * their quartiles, so that a reader sees how far noise could move the median.
 * Usage: alternate_runs [-b BEST_OF] COUNT FIRST [ARG...] -- SECOND [ARG...] [-- THIRD ...]
 * With -b, each round runs the programs in turn BEST_OF times and keeps each one's fastest
 * run: other work on the machine only ever adds to a run's time (a run that waited for a
 * CPU, or was interrupted), so the fastest of a few neighbouring runs is the one least
 * disturbed, and the ratios of a round compare runs made within milliseconds of each other.
 *
 * Peak memory is the child's own high-water mark (VmHWM), read while it is stopped at
 * its exit: the rusage figure would include the parent's pages that the child had
 * before exec. Those runs are traced and therefore kept apart from the timed ones. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <math.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "peak_memory.h"

extern char** environ;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Runs argv once and returns its wall time in seconds. */
static double runOnce(char** argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const double start = now();
  if (posix_spawn(&pid, argv[0], &actions, NULL, argv, environ) != 0) {
    fprintf(stderr, "cannot run %s\n", argv[0]);
    exit(2);
  }
  int status;
  if (waitpid(pid, &status, 0) != pid) {
    perror("waitpid");
    exit(2);
  }
  const double elapsed = now() - start;
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s failed\n", argv[0]);
    exit(2);
  }
  return elapsed;
}

/* Runs argv once under ptrace and returns its peak resident memory in KiB. */
static long peakOnce(char** argv) {
  int status;
  const long kib = peakMemoryKib(argv, &status);
  if (kib < 0) {
    fprintf(stderr, "no memory figure for %s\n", argv[0]);
    exit(2);
  }
  return kib;
}

static int byValue(const void* a, const void* b) {
  const double x = *(const double*)a;
  const double y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, byValue);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

/* The value at rank `rank` (0-based) of the sorted values, the rank held within them. */
static double ranked(const double* sorted, int count, double rank) {
  int index = (int)rank;
  index = index < 0 ? 0 : index >= count ? count - 1 : index;
  return sorted[index];
}

/* Prints the median of the ratios, the distribution-free 95% confidence interval of the
 * median (the order statistics n/2 -+ 0.98 sqrt(n), from the binomial distribution of
 * the number of ratios below the true median) and the quartiles. */
static void printRatios(const char* other, double* ratios, int count) {
  const double middle = median(ratios, count); /* sorts them */
  const double reach = 0.98 * sqrt((double)count);
  printf("ratio to %s: median %.4f interval %.4f %.4f quartiles %.4f %.4f\n", other, middle,
         ranked(ratios, count, floor(count / 2.0 - reach) - 1),
         ranked(ratios, count, ceil(count / 2.0 + reach) - 1),
         ranked(ratios, count, floor(0.25 * (count - 1))),
         ranked(ratios, count, ceil(0.75 * (count - 1))));
}

int main(int argc, char** argv) {
  enum { kMaxPrograms = 4 };
  char** programs[kMaxPrograms];
  int programCount = 0;
  int bestOf = 1;
  if (argc > 2 && strcmp(argv[1], "-b") == 0) {
    bestOf = atoi(argv[2]);
    argv += 2;
    argc -= 2;
  }
  const int count = argc > 1 ? atoi(argv[1]) : 0;
  int usable = bestOf >= 1 && count >= 1 && argc > 2 && strcmp(argv[2], "--") != 0;
  if (usable) {
    programs[programCount++] = argv + 2;
  }
  for (int i = 3; usable && i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      argv[i] = NULL;
      if (programCount == kMaxPrograms || i + 1 >= argc || strcmp(argv[i + 1], "--") == 0) {
        usable = 0;
      } else {
        programs[programCount++] = argv + i + 1;
      }
    }
  }
  if (!usable || programCount < 2) {
    fprintf(stderr,
            "usage: alternate_runs [-b BEST_OF] COUNT FIRST [ARG...] -- SECOND [ARG...] [-- ...]\n");
    return 2;
  }
  /* The last program is the one measured against each of the others. */
  const int last = programCount - 1;
  double* wall[kMaxPrograms];
  double* ratio[kMaxPrograms];
  long peak[kMaxPrograms];
  for (int p = 0; p < programCount; ++p) {
    wall[p] = calloc((size_t)count, sizeof *wall[p]);
    ratio[p] = calloc((size_t)count, sizeof *ratio[p]);
    peak[p] = 0;
  }
  for (int i = 0; i < 5; ++i) { /* also warms the page cache for all */
    for (int p = 0; p < programCount; ++p) {
      const long kib = peakOnce(programs[p]);
      peak[p] = kib > peak[p] ? kib : peak[p];
    }
  }
  for (int i = 0; i < count; ++i) {
    for (int p = 0; p < programCount; ++p) {
      wall[p][i] = HUGE_VAL;
    }
    for (int k = 0; k < bestOf; ++k) {
      for (int p = 0; p < programCount; ++p) {
        const double t = runOnce(programs[p]);
        wall[p][i] = t < wall[p][i] ? t : wall[p][i];
      }
    }
    for (int p = 0; p < last; ++p) {
      ratio[p][i] = wall[last][i] / wall[p][i];
    }
  }
  for (int p = 0; p < programCount; ++p) {
    printf("wall median: %s %.1f us (%d rounds, best of %d, alternating)\n", programs[p][0],
           median(wall[p], count) * 1e6, count, bestOf);
  }
  for (int p = 0; p < programCount; ++p) {
    printf("peak memory: %s %ld KiB\n", programs[p][0], peak[p]);
  }
  for (int p = 0; p < last; ++p) {
    printRatios(programs[p][0], ratio[p], count);
  }
  return 0;
}
