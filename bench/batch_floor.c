/* The floor for a batch conversion's wall time: for each FILE in turn, reads it into a
 * 64 KiB buffer and writes as many bytes as the converter's output for it has to
 * DIRECTORY/NAME.asc (NAME: the file name without directory and extension), formatting
 * nothing. SIZES holds those byte counts, one decimal line per FILE in the same order;
 * it is read as the files go, so nothing grows with their number.
 * Usage: batch_floor SIZES DIRECTORY FILE... */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char buffer[65536];
static char outputPath[4096];

static int fail(const char* path, const char* what) {
  fprintf(stderr, "batch_floor: %s: %s\n", path, what);
  return 1;
}

/* DIRECTORY/NAME.asc in outputPath; 0 when it does not fit. */
static int makeOutputPath(const char* directory, const char* path) {
  const char* name = strrchr(path, '/');
  name = name != NULL ? name + 1 : path;
  const char* dot = strrchr(name, '.');
  const size_t nameLength = dot != NULL && dot != name ? (size_t)(dot - name) : strlen(name);
  const int length = snprintf(outputPath, sizeof outputPath, "%s/%.*s.asc", directory,
                              (int)nameLength, name);
  return length > 0 && (size_t)length < sizeof outputPath;
}

/* Reads the file at path into buffer; returns the bytes read, or -1. */
static ssize_t readInput(const char* path) {
  const int in = open(path, O_RDONLY);
  if (in < 0) {
    return -1;
  }
  ssize_t total = 0;
  while ((size_t)total < sizeof buffer) {
    const ssize_t got = read(in, buffer + total, sizeof buffer - (size_t)total);
    if (got < 0) {
      close(in);
      return -1;
    }
    if (got == 0) {
      break;
    }
    total += got;
  }
  close(in);
  return total;
}

/* Writes size bytes, the buffer's first `loaded` bytes over and over, to outputPath. */
static int writeOutput(long size, ssize_t loaded) {
  const int out = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) {
    return 0;
  }
  long done = 0;
  while (done < size) {
    const long left = size - done;
    const size_t chunk = (size_t)(left < loaded ? left : loaded);
    const ssize_t put = write(out, buffer, chunk);
    if (put <= 0) {
      close(out);
      return 0;
    }
    done += put;
  }
  return close(out) == 0;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: batch_floor SIZES DIRECTORY FILE...\n");
    return 2;
  }
  FILE* sizes = fopen(argv[1], "r");
  if (sizes == NULL) {
    return fail(argv[1], "cannot be read");
  }
  for (int i = 3; i < argc; ++i) {
    long size;
    if (fscanf(sizes, "%ld", &size) != 1 || size < 0) {
      return fail(argv[1], "has no size for every file");
    }
    const ssize_t loaded = readInput(argv[i]);
    if (loaded <= 0) {
      return fail(argv[i], "cannot be read, or is empty");
    }
    if (!makeOutputPath(argv[2], argv[i]) || !writeOutput(size, loaded)) {
      return fail(outputPath, "cannot be written");
    }
  }
  fclose(sizes);
  return 0;
}
