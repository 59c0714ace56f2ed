// trbconv: converts track-tail files by name into coordinate text and map formats.
#include "trbconv/batch.h"

int main(int argc, char** argv) {
  return trb2asc::runTrbconv(argc, argv);
}
