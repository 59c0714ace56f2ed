// Writes the synthetic sample track: make_sample_track PATH.
#include <string>

#include "output_path_argument.h"
#include "track_generator.h"

// Without a single plain path argument it prints usage and returns the status that
// outputPathArgument chose.
int main(int argc, char** argv) {
  int status = 0;
  const char* path = outputPathArgument(
      argc, argv,
      "usage: make_sample_track PATH\n"
      "Writes the synthetic sample track, 400 points, to the track-tail file PATH\n"
      "(the sample is examples/ceTrackTail.trb).\n",
      &status);
  if (path == nullptr) {
    return status;
  }
  // The fixed seed and starting point make every run write the same bytes.
  const int kPoints = 400;
  const std::string bytes =
      trackTailBytes(kPoints, wanderingTrack(kPoints, 20090518u, 47.376887, 8.545123));
  return writeTrackTailFile(path, bytes);
}
