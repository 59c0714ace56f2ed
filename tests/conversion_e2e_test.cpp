// Runs the built program in a temporary directory and compares its standard output and
// the files it leaves byte for byte.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"
#include "track_generator.h"

namespace {

const std::string kTwoPoints = trackTailBytes(2, {{47.376887, 8.545123}, {47.376825, 8.545325}});
// Each point is written second value first: {47.376887, 8.545123} becomes the first line here.
const std::string kTwoLines =
    "8.545123 , 47.376887 , \"1\"\r\n"
    "8.545325 , 47.376825 , \"2\"\r\n";

class ConversionTest : public testing::Test {
 protected:
  ProgramRun run(const std::vector<std::string>& arguments = {}) {
    ProgramRun result = runProgram(TRB2ASC_BINARY, arguments, dir_.path);
    // Every run here must exit with 0 and print nothing to standard error, failures of input or
    // output included; what a run reports goes to standard output.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "");
    return result;
  }
  // The input always gets the name the program reads by default.
  void input(const std::string& bytes) { writeFile(path("ceTrackTail.trb"), bytes); }
  std::string path(const std::string& name) const { return dir_.file(name); }
  std::string file(const std::string& name) const { return readFile(path(name)); }
  bool exists(const std::string& name) const { return fileExists(path(name)); }

  TempDir dir_;
};

TEST_F(ConversionTest, NormalRunPrintsTitleSummaryAndPrompt) {
  input(kTwoPoints);
  // A normal run: title, one summary line naming the default output with its record count, then
  // the any-key prompt.
  EXPECT_EQ(run().output, kTitleLine + summaryLine("VexaTrackTail.asc", 2) + kPressAnyKey);
  EXPECT_EQ(file("VexaTrackTail.asc"), kTwoLines);
}

TEST_F(ConversionTest, QuietRunPrintsNothing) {
  input(kTwoPoints);
  // The switch matches in any case of A to Z; quiet silences title, summary and prompt alike.
  EXPECT_EQ(run({"-QUIET"}).output, "");
  EXPECT_EQ(file("VexaTrackTail.asc"), kTwoLines);
}

TEST_F(ConversionTest, WritesTheNamedOutputPathOnly) {
  input(kTwoPoints);
  // A single other argument is the output path, and no default file is made beside it.
  EXPECT_EQ(run({"track.txt"}).output, kTitleLine + summaryLine("track.txt", 2) + kPressAnyKey);
  EXPECT_EQ(file("track.txt"), kTwoLines);
  EXPECT_FALSE(exists("VexaTrackTail.asc"));

  // A second argument makes the first count for nothing, even the switch.
  EXPECT_EQ(run({"track.txt", "-quiet"}).output,
            kTitleLine + summaryLine("VexaTrackTail.asc", 2) + kPressAnyKey);
  EXPECT_EQ(file("VexaTrackTail.asc"), kTwoLines);

  // A path is text, never a format.
  EXPECT_EQ(run({"%s%n%d"}).output, kTitleLine + summaryLine("%s%n%d", 2) + kPressAnyKey);
  EXPECT_EQ(file("%s%n%d"), kTwoLines);
}

// Every line break is CR LF, and there is no lone CR or LF.
bool allLinesEndInCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lf = text[i] == '\n';
    const bool cr = text[i] == '\r';
    // Fails on an LF with no CR before it or a CR with no LF after it; the text must also be
    // non-empty and end in LF, so "a\r\nb" fails.
    if ((lf && (i == 0 || text[i - 1] != '\r')) ||
        (cr && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      return false;
    }
  }
  return !text.empty() && text.back() == '\n';
}

TEST_F(ConversionTest, HelpAndVersionAnswerAndTouchNoFile) {
  input(kTwoPoints);
  writeFile(path("VexaTrackTail.asc"), "old");
  // The version answer is a single line ended by CR LF.
  const std::string versionLine = std::string("trb2asc ") + TRB2ASC_VERSION + "\r\n";
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"--help", "out.asc"}, {"--version"}, {"--version", "-quiet"}}) {
    SCOPED_TRACE(arguments[0] + " with " + std::to_string(arguments.size() - 1) + " more");
    const std::string output = run(arguments).output;
    if (arguments[0] == "--version") {
      EXPECT_EQ(output, versionLine);
    } else {
      // rfind from position 0 tests that the output starts with the usage line.
      EXPECT_EQ(output.rfind("Usage: trb2asc [-quiet | OUTPUT]\r\n", 0), 0u) << output;
      EXPECT_TRUE(allLinesEndInCrLf(output)) << output;
      for (const char* mention : {"ceTrackTail.trb", "VexaTrackTail.asc", "-quiet", "--version",
                                  "./--help", "man trb2asc"}) {
        EXPECT_NE(output.find(mention), std::string::npos) << mention;
      }
    }
    // Neither answer writes the default output or any file named after an argument.
    EXPECT_EQ(file("VexaTrackTail.asc"), "old");
    EXPECT_FALSE(exists("out.asc"));
    EXPECT_FALSE(exists("--help"));
    EXPECT_FALSE(exists("--version"));
  }
}

TEST_F(ConversionTest, LookalikesOfHelpAreOutputPaths) {
  input(kTwoPoints);
  // Only the exact first argument is a request, so each of these becomes a file of its own name.
  for (const char* name : {"./--help", "-h", "--HELP", "-version"}) {
    EXPECT_EQ(run({name}).output, kTitleLine + summaryLine(name, 2) + kPressAnyKey);
    EXPECT_EQ(file(name), kTwoLines) << name;
  }
}

TEST_F(ConversionTest, MissingOrUnopenableInputCreatesNoOutput) {
  // The exact text the program prints for an input it cannot open; a quiet run still prints it,
  // only without title and prompt.
  const std::string message = "ceTrackTail.trb could not opened!\r\n";
  EXPECT_EQ(run().output, kTitleLine + message + kPressAnyKey);
  EXPECT_EQ(run({"-quiet"}).output, message);

  // Not regular files: refused at once, a FIFO without waiting for a writer.
  ASSERT_EQ(mkfifo(path("ceTrackTail.trb").c_str(), 0600), 0);
  EXPECT_EQ(run({"-quiet"}).output, message);
  ASSERT_EQ(unlink(path("ceTrackTail.trb").c_str()), 0);
  ASSERT_EQ(mkdir(path("ceTrackTail.trb").c_str(), 0700), 0);
  EXPECT_EQ(run({"-quiet"}).output, message);
  EXPECT_FALSE(exists("VexaTrackTail.asc"));
}

TEST_F(ConversionTest, InputWithoutDataGivesNoOutputAndASingleByteAnEmptyOne) {
  // 204 bytes hold no data after the header: nothing is exported, so no summary and no file; one
  // byte more gives an empty file and a count of 0.
  input(std::string(204, '\x07'));
  EXPECT_EQ(run().output, kTitleLine + kPressAnyKey);
  EXPECT_FALSE(exists("VexaTrackTail.asc"));

  input(std::string(205, '\x07'));
  EXPECT_EQ(run().output, kTitleLine + summaryLine("VexaTrackTail.asc", 0) + kPressAnyKey);
  bool created = false;
  EXPECT_EQ(readFile(path("VexaTrackTail.asc"), &created), "");
  EXPECT_TRUE(created);
}

TEST_F(ConversionTest, WarnsOfOverflowOnlyWhenBytesAreLeftBehind) {
  std::vector<TrackPoint> points;
  for (int i = 0; i < 1366; ++i) {
    points.push_back(TrackPoint{i * 0.25, -i * 0.125});
  }
  // 48 bytes a record: 1,366 records make 65,568 bytes, more than the 65,535-byte buffer, which
  // holds 1,365 whole records and 15 bytes of the next; record 1365 is i = 1364, giving 341 and
  // -170.5.
  const std::string full = trackTailBytes(5000, points);  // 1,366 records: 65,568 data bytes
  const std::string lastLine = "-170.500000 , 341.000000 , \"1365\"\r\n";

  // Data of exactly the buffer's size: every byte is read and there is no warning.
  input(full.substr(0, 204 + 65535));
  EXPECT_EQ(run({"-quiet"}).output, "");
  const std::string whole = file("VexaTrackTail.asc");
  EXPECT_EQ(whole.substr(whole.size() - lastLine.size()), lastLine);

  // One byte is left behind: the warning and its prompt appear even in a quiet run, and the output
  // is the same as before.
  input(full.substr(0, 204 + 65536));
  EXPECT_EQ(run({"-quiet"}).output,
            "**** ceTrackTail too big to read into memory buffer: 65535\r\n" + kPressAnyKey);
  EXPECT_EQ(file("VexaTrackTail.asc"), whole);

  input(full);
  // Not quiet, the warning and its prompt come between the title and the summary of 1,365 records.
  EXPECT_EQ(run().output, kTitleLine +
                              "**** ceTrackTail too big to read into memory buffer: 65535\r\n" +
                              kPressAnyKey + summaryLine("VexaTrackTail.asc", 1365) + kPressAnyKey);
  EXPECT_EQ(file("VexaTrackTail.asc"), whole);
}

TEST_F(ConversionTest, NeverOverwritesTheInput) {
  input(kTwoPoints);
  // A hard link, a symbolic link, a ./ path and the name itself all lead to the input.
  ASSERT_EQ(link(path("ceTrackTail.trb").c_str(), path("alias.trb").c_str()), 0);
  ASSERT_EQ(symlink("ceTrackTail.trb", path("pointer.trb").c_str()), 0);
  for (const std::string output :
       {"ceTrackTail.trb", "./ceTrackTail.trb", "alias.trb", "pointer.trb"}) {
    // Each is refused with a message and a summary of 0 records, and the input keeps its bytes.
    EXPECT_EQ(run({output}).output, kTitleLine + output +
                                        " is the input file, not overwritten!\r\n" +
                                        summaryLine(output, 0) + kPressAnyKey);
    EXPECT_EQ(run({"-quiet"}).output, "") << "an ordinary quiet run still works";
    EXPECT_EQ(file("ceTrackTail.trb"), kTwoPoints);
  }
}

TEST_F(ConversionTest, ReportsAnOutputThatCannotBeWritten) {
  input(kTwoPoints);
  EXPECT_EQ(run({"/dev/full"}).output, kTitleLine + "/dev/full could not be written!\r\n" +
                                           summaryLine("/dev/full", 0) + kPressAnyKey);
}

// A device is written in place, so the lines land in the captured output between title and
// summary.
TEST_F(ConversionTest, WritesToDevicesWithoutTruncatingThem) {
  input(kTwoPoints);
  EXPECT_EQ(run({"/dev/stdout"}).output,
            kTitleLine + kTwoLines + summaryLine("/dev/stdout", 2) + kPressAnyKey);
}

TEST_F(ConversionTest, ReportsAReadErrorAndKeepsTheOldOutput) {
  // An input that opens but cannot be read: the error is reported, no summary follows and the old
  // output stays.
  ASSERT_EQ(symlink("/proc/self/mem", path("ceTrackTail.trb").c_str()), 0);
  writeFile(path("VexaTrackTail.asc"), "previous");
  EXPECT_EQ(run().output, kTitleLine + "ceTrackTail.trb could not be read!\r\n" + kPressAnyKey);
  EXPECT_EQ(file("VexaTrackTail.asc"), "previous");
}

TEST_F(ConversionTest, RefusesALongOutputPathWhole) {
  input(kTwoPoints);
  // 253 characters are written; 254 are refused with the could not opend message, and no file cut
  // to 253 is made.
  const std::string longest(253, 'a');
  const std::string tooLong(254, 'b');
  EXPECT_EQ(run({longest}).output, kTitleLine + summaryLine(longest, 2) + kPressAnyKey);
  EXPECT_EQ(file(longest), kTwoLines);
  EXPECT_EQ(run({tooLong}).output, kTitleLine + tooLong + " could not opend!\r\n" +
                                       summaryLine(tooLong, 0) + kPressAnyKey);
  EXPECT_FALSE(exists(tooLong));
  EXPECT_FALSE(exists(tooLong.substr(0, 253)));
}

TEST_F(ConversionTest, LeavesFilesHeldByAnotherProcessAlone) {
  input(kTwoPoints);
  writeFile(path("VexaTrackTail.asc"), "held content");
  // Another process's exclusive flock on the output makes the run refuse it and keep its content.
  const int held = open(path("VexaTrackTail.asc").c_str(), O_RDWR);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(run().output, kTitleLine + "VexaTrackTail.asc could not opend!\r\n" +
                              summaryLine("VexaTrackTail.asc", 0) + kPressAnyKey);
  EXPECT_EQ(file("VexaTrackTail.asc"), "held content");
  close(held);

  // An input being written by another process is not read.
  const int writer = open(path("ceTrackTail.trb").c_str(), O_RDWR);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  EXPECT_EQ(run({"-quiet"}).output, "ceTrackTail.trb could not opened!\r\n");
  close(writer);
  EXPECT_EQ(file("VexaTrackTail.asc"), "held content");
}

}  // namespace

namespace {

// Runs sharing one appended log: every message arrives whole, never cut by another run's.
TEST(ConcurrentRuns, AppendWholeMessagesToOneLog) {
  TempDir dir;
  writeFile(dir.file("ceTrackTail.trb"), kTwoPoints);
  constexpr int kRuns = 200;
  std::vector<StartedProgram> started;
  StartOptions options;
  // Every run appends its standard output to log.txt and writes its own out<i>.asc.
  options.standardOutput = StandardOutput::kFileAppended;
  options.outputFile = "log.txt";
  for (int i = 0; i < kRuns; ++i) {
    started.push_back(startProgram(TRB2ASC_BINARY, {"out" + std::to_string(i) + ".asc"}, dir.path,
                                   options));
  }
  for (const StartedProgram& program : started) {
    EXPECT_EQ(finishProgram(program).exitStatus, 0);
  }
  // Take the log apart message by message; each kind starts with a byte of its own.
  const std::string log = readFile(dir.file("log.txt"));
  std::vector<int> summaries(kRuns, 0);
  int titles = 0;
  int prompts = 0;
  std::size_t at = 0;
  while (at < log.size()) {
    // Titles and prompts are taken by exact match at the current position; anything else must be a
    // whole CR LF ended summary of one of the runs.
    if (log.compare(at, kTitleLine.size(), kTitleLine) == 0) {
      ++titles;
      at += kTitleLine.size();
    } else if (log.compare(at, kPressAnyKey.size(), kPressAnyKey) == 0) {
      ++prompts;
      at += kPressAnyKey.size();
    } else {
      const std::size_t end = log.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << "a message cut off at " << at;
      const std::string line = log.substr(at, end + 2 - at);
      int run = -1;
      for (int i = 0; i < kRuns && run < 0; ++i) {
        if (line == summaryLine("out" + std::to_string(i) + ".asc", 2)) {
          run = i;
        }
      }
      ASSERT_GE(run, 0) << "not a whole message: " << line;
      ++summaries[static_cast<std::size_t>(run)];
      at = end + 2;
    }
  }
  // Every run printed one title, one prompt and its own summary once, so no message was lost or
  // doubled.
  EXPECT_EQ(titles, kRuns);
  EXPECT_EQ(prompts, kRuns);
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(summaries[static_cast<std::size_t>(i)], 1) << "run " << i;
  }
}

}  // namespace
