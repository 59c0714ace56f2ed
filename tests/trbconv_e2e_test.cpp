// trbconv end to end: the built program in a temporary directory, each row of the table
// checking the exit status, every line on standard error, standard output and every file
// left in the directory; then the closed pipe, standard input, and trbconv's asc against
// the file trb2asc writes for the same input, over generated inputs.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"
#include "track_generator.h"

namespace {

namespace fs = std::filesystem;

// trackTailBytes takes latitude, longitude pairs; the expected texts show one record more than the
// count passed, so kA with count 1 converts records 1 and 2, and kB with count 0 converts one.
const std::string kA = trackTailBytes(1, {{47.376887, 8.545123}, {47.376825, 8.545325}});
// asc puts longitude, then latitude, each with six decimals, joined by " , ", then the quoted
// record number, each line ending in CRLF.
const std::string kAText =
    "8.545123 , 47.376887 , \"1\"\r\n"
    "8.545325 , 47.376825 , \"2\"\r\n";
// The csv body of a single track; the program adds the header row, and with several inputs a
// leading track column holds each track's name.
const std::string kACsv = "1,8.545123,47.376887\r\n2,8.545325,47.376825\r\n";
const std::string kB = trackTailBytes(0, {{-33.9, 151.2}});
const std::string kBCsv = "1,151.200000,-33.900000\r\n";

// Every file below dir by relative path, with its content ("dir" for a directory).
using Files = std::map<std::string, std::string>;

// The walk is recursive, and a map sorted by path makes the comparison independent of the order in
// which entries are visited.
Files filesIn(const std::string& dir) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    // Only regular files are read; a FIFO is marked "special", because reading it would block.
    files[name] = entry.is_directory()      ? "dir"
                  : entry.is_regular_file() ? readFile(entry.path().string())
                                            : "special";
  }
  return files;
}

// Starts the built program in dir with these arguments and waits for it to finish.
ProgramRun trbconv(const std::vector<std::string>& arguments, const std::string& dir,
                   const StartOptions& options = StartOptions()) {
  return finishProgram(startProgram(TRBCONV_BINARY, arguments, dir, options));
}

struct Row {
  const char* what;
  Files before;  // files to make first (content "dir" makes a directory)
  std::vector<std::string> arguments;
  int status;
  std::string errors;  // standard error, whole
  std::string output;  // standard output, whole
  Files after;         // every file afterwards; empty: the same as before
  // -1 leaves the limit unset; the write-failure row sets 20, so writing the csv fails with EFBIG.
  long long fileSizeLimit = -1;
};

// The parent directories are created first, so nested names such as "a/trip.trb" can be made.
void make(const std::string& dir, const Files& files) {
  for (const auto& [name, content] : files) {
    if (content == "dir") {
      fs::create_directories(dir + "/" + name);
    } else {
      fs::create_directories(fs::path(dir + "/" + name).parent_path());
      writeFile(dir + "/" + name, content);
    }
  }
}

// Expected messages use strerror so they follow the C library's wording for each errno.
std::string systemText(int error) {
  return std::strerror(error);
}

TEST(Trbconv, AnswersEveryCaseWithItsStatusItsLinesAndItsFiles) {
  const std::string usage = "see trbconv --help";
  // Status 0 means every input was converted, warnings or not; 1 means some input or output failed
  // while the others still went through; and 2 marks a usage error. Control characters in names
  // are shown escaped in messages.
  const Row rows[] = {
      {"one input to standard output", {{"a.trb", kA}}, {"a.trb"}, 0, "", kAText, {}},
      {"csv into a file, options after the file",
       {{"a.trb", kA}},
       {"a.trb", "-fcsv", "--output=out.txt"},
       0,
       "",
       "",
       {{"a.trb", kA}, {"out.txt", "record,longitude,latitude\r\n" + kACsv}}},
      {"several inputs, one missing: the others still converted",
       {{"a.trb", kA}, {"b.trb", kB}},
       {"-o", "all.csv", "a.trb", "missing.trb", "b.trb"},
       1,
       "trbconv: missing.trb: " + systemText(ENOENT) + "\n",
       "",
       {{"a.trb", kA},
        {"b.trb", kB},
        {"all.csv", "track,record,longitude,latitude\r\na," +
                        std::string("1,8.545123,47.376887\r\na,2,8.545325,47.376825\r\nb,") +
                        kBCsv}}},
      {"no input can be read: the old output is kept",
       {{"all.csv", "old"}, {"sub", "dir"}},
       {"-o", "all.csv", "missing.trb", "sub"},
       1,
       "trbconv: missing.trb: " + systemText(ENOENT) + "\ntrbconv: sub: not a regular file\n",
       "",
       {}},
      {"-d: one output per input, a second of the same name refused",
       {{"a/trip.trb", kA}, {"b/trip.trb", kB}, {"out", "dir"}},
       {"-d", "out", "a/trip.trb", "b/trip.trb"},
       1,
       "trbconv: out/trip.asc: written for an earlier input of this run, not overwritten\n",
       "",
       {{"a", "dir"},
        {"a/trip.trb", kA},
        {"b", "dir"},
        {"b/trip.trb", kB},
        {"out", "dir"},
        {"out/trip.asc", kAText}}},
      {"-d into a missing directory",
       {{"a.trb", kA}},
       {"-d", "nowhere", "a.trb"},
       1,
       "trbconv: nowhere/a.asc: " + systemText(ENOENT) + "\n",
       "",
       {}},
      {"an output naming its input",
       {{"a.trb", kA}},
       {"-o", "a.trb", "a.trb"},
       1,
       "trbconv: a.trb: is an input of this run, not overwritten\n",
       "",
       {}},
      {"an output naming a later input",
       {{"a.trb", kA}, {"b.csv", kB}},
       {"-f", "csv", "-o", "b.csv", "a.trb", "b.csv"},
       1,
       "trbconv: b.csv: is an input of this run, not overwritten\n",
       "",
       {}},
      {"-d onto an input of the run",
       {{"a.asc", kA}, {"b.trb", kB}},
       {"-d", ".", "b.trb", "a.asc"},
       1,
       "trbconv: ./a.asc: is an input of this run, not overwritten\n",
       "",
       {{"a.asc", kA}, {"b.trb", kB}, {"b.asc", "151.200000 , -33.900000 , \"1\"\r\n"}}},
      {"a write failure keeps the old output and leaves no temporary file",
       {{"a.trb", kA}, {"out.csv", "old content"}},
       {"-o", "out.csv", "a.trb"},
       1,
       "trbconv: out.csv: " + systemText(EFBIG) + "\n",
       "",
       {},
       20},
      {"warnings: no records, and an input too big for the store",
       {{"short.trb", std::string(204, 'h')},
        {"big.trb", trackTailBytes(5, {{1.0, 2.0}}) + std::string(70000, '\0')}},
       {"-f", "csv", "short.trb", "big.trb"},
       0,
       "trbconv: short.trb: no records\n"
       "trbconv: big.trb: only the first 65,535 bytes after the point count are read\n"
       "trbconv: big.trb: 5 points at 0\u00b0,0\u00b0 (no position?)\n",
       "track,record,longitude,latitude\r\nbig,1,2.000000,1.000000\r\nbig,2,0.000000,0.000000\r\n"
       "big,3,0.000000,0.000000\r\nbig,4,0.000000,0.000000\r\nbig,5,0.000000,0.000000\r\n"
       "big,6,0.000000,0.000000\r\n",
       {}},
      {"a track name quoted in csv",
       {{"a,\"b\".trb", kB}, {"c.trb", kB}},
       {"-f", "csv", "a,\"b\".trb", "c.trb"},
       0,
       "",
       "track,record,longitude,latitude\r\n\"a,\"\"b\"\"\"," + kBCsv + "c," + kBCsv,
       {}},
      {"usage: no input",
       {},
       {"-f", "csv"},
       2,
       "trbconv: no input file (- reads standard input); " + usage + "\n",
       "",
       {}},
      {"usage: unknown format",
       {{"a.trb", kA}},
       {"-f", "txt", "-o", "x", "a.trb"},
       2,
       "trbconv: unknown format (asc, csv, gpx, kml, geojson, svg): txt\n",
       "",
       {}},
      {"usage: unknown option",
       {{"a.trb", kA}},
       {"--quiet", "a.trb"},
       2,
       "trbconv: unknown option: --quiet; " + usage + "\n",
       "",
       {}},
      {"usage: missing argument",
       {{"a.trb", kA}},
       {"a.trb", "-o"},
       2,
       "trbconv: option needs an argument: -o; " + usage + "\n",
       "",
       {}},
      {"usage: asc holds one track",
       {{"a.trb", kA}},
       {"-o", "x.asc", "a.trb", "a.trb"},
       2,
       "trbconv: asc holds one track: use -d DIRECTORY for several inputs\n",
       "",
       {}},
      {"usage: -o with -d",
       {{"a.trb", kA}},
       {"-o", "x", "-d", ".", "a.trb"},
       2,
       "trbconv: -o and -d cannot be used together\n",
       "",
       {}},
      {"usage: - with -d",
       {{"a.trb", kA}},
       {"-d", ".", "-"},
       2,
       "trbconv: - (standard input) has no file name for an output in -d\n",
       "",
       {}},
      {"-- ends the options", {{"-f", kA}}, {"--", "-f"}, 0, "", kAText, {}},
      {"usage: an empty output path", {{"a.trb", kA}}, {"-o", "", "a.trb"}, 2,
       "trbconv: empty path given to -o\n", "", {}},
      {"usage: an empty directory", {{"a.trb", kA}}, {"-d", "", "a.trb"}, 2,
       "trbconv: empty path given to -d\n", "", {}},
      {"usage: --info takes no argument", {{"a.trb", kA}}, {"--info=x", "a.trb"}, 2,
       "trbconv: option takes no argument: --info=x; " + usage + "\n", "", {}},
      {"a format name in any letter case", {{"a.trb", kA}}, {"-f", "CSV", "a.trb"}, 0, "",
       "record,longitude,latitude\r\n" + kACsv, {}},
      {"a name cannot forge a second line or steer the terminal",
       {{"a.trb", kA}},
       {"-f", "csv", "-o", "/dev/null", "a.trb", "x\ntrbconv: ok.trb", "\x1b]0;owned\a\x1b[2J.trb"},
       1,
       "trbconv: x\\ntrbconv: ok.trb: " + systemText(ENOENT) +
           "\ntrbconv: \\x1b]0;owned\\x07\\x1b[2J.trb: " + systemText(ENOENT) + "\n",
       "",
       {}},
      {"random bytes read as a track are named by their points at 0,0",
       {{"z.trb", trackTailBytes(3, {{0.0, 0.0}, {47.0, 8.0}, {-0.0, 0.0}, {0.0, 0.0000001}})}},
       {"-f", "csv", "z.trb"},
       0,
       "trbconv: z.trb: 2 points at 0\u00b0,0\u00b0 (no position?)\n",
       "record,longitude,latitude\r\n1,0.000000,0.000000\r\n2,8.000000,47.000000\r\n"
       "3,0.000000,-0.000000\r\n4,0.000000,0.000000\r\n",
       {}},
      {"version: the version alone on the first line, then copyright and licence",
       {},
       {"--version"},
       0,
       "",
       "trbconv " TRB2ASC_VERSION
       "\nCopyright (c) 2026 the trb2asc developers\n"
       "License MIT (Expat): <https://opensource.org/license/mit>\n"
       "This is free software: you are free to change and redistribute it.\n"
       "There is NO WARRANTY, to the extent permitted by law.\n",
       {}},
  };
  // Each row gets a fresh directory, and the snapshot is taken after make, so a row with an empty
  // after must leave every file as it found it.
  for (const Row& row : rows) {
    TempDir dir;
    make(dir.path, row.before);
    const Files before = filesIn(dir.path);
    StartOptions options;
    options.fileSizeLimit = row.fileSizeLimit;
    const ProgramRun run = trbconv(row.arguments, dir.path, options);
    EXPECT_EQ(run.exitStatus, row.status) << row.what;
    EXPECT_EQ(run.errors, row.errors) << row.what;
    EXPECT_EQ(run.output, row.output) << row.what;
    // A row's after is the full listing, inputs included, not just the new files.
    EXPECT_EQ(filesIn(dir.path), row.after.empty() ? before : row.after) << row.what;
  }
}

TEST(Trbconv, HelpListsEveryOptionAndFormat) {
  TempDir dir;
  const ProgramRun run = trbconv({"--help"}, dir.path);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  // Only the presence of each word in the help text is checked, not where it appears.
  for (const char* word : {"--format", "--output", "--directory", "--info", "--help", "--version",
                           "asc", "csv", "gpx", "kml", "geojson", "svg"}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
  }
}

TEST(Trbconv, ReadsStandardInputOnceAndNamesItStdin) {
  TempDir dir;
  writeFile(dir.file("in.trb"), kB);
  writeFile(dir.file("a.trb"), kA);
  StartOptions options;
  // Standard input is redirected from in.trb, which holds kB.
  options.inputFile = "in.trb";
  ProgramRun run = trbconv({"-"}, dir.path, options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, "151.200000 , -33.900000 , \"1\"\r\n");
  // "-" after a.trb is read as a second track named stdin in the csv track column.
  run = trbconv({"-f", "csv", "a.trb", "-"}, dir.path, options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output,
            "track,record,longitude,latitude\r\na,1,8.545123,47.376887\r\n"
            "a,2,8.545325,47.376825\r\nstdin," +
                kBCsv);
  // GPX takes the bounds of all its points first: standard input is still read only once.
  run = trbconv({"-f", "gpx", "a.trb", "-"}, dir.path, options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  // The bounds span both tracks: minlat from standard input's -33.9 and minlon from a.trb's
  // 8.545123.
  EXPECT_NE(run.output.find("<bounds minlat=\"-33.900000\" minlon=\"8.545123\" "
                            "maxlat=\"47.376887\" maxlon=\"151.200000\"/>"),
            std::string::npos)
      << run.output;
  // Standard input's point still appears in its own segment after the bounds pass, so its bytes
  // were kept and not read again.
  EXPECT_NE(run.output.find("</gpx_style:line></extensions>\n<trkseg>\n<trkpt lat=\"-33.900000\" "
                            "lon=\"151.200000\"><name>1</name></trkpt>"),
            std::string::npos)
      << run.output;
}

TEST(Trbconv, EndsQuietlyWhenTheReaderOfItsOutputIsGone) {
  TempDir dir;
  writeFile(dir.file("a.trb"), kA);
  StartOptions options;
  // Standard output is a pipe whose reading end is already closed.
  options.standardOutput = StandardOutput::kPipeWithoutReader;
  const ProgramRun run = trbconv({"a.trb"}, dir.path, options);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitStatus, -1) << "ended by SIGPIPE, as cat is";
  EXPECT_EQ(run.errors, "");
  // Only a.trb is left: no output and no temporary file.
  EXPECT_EQ(filesIn(dir.path).size(), 1u);
}

// A full disk behind standard output is an error named after standard output (its "-"
// is not standard input), in a conversion and in --info alike.
TEST(Trbconv, NamesStandardOutputWhenItCannotBeWritten) {
  TempDir dir;
  writeFile(dir.file("a.trb"), kA);
  StartOptions options;
  // Standard output is /dev/full, opened with truncation, so every write to it fails with ENOSPC.
  options.standardOutput = StandardOutput::kFileTruncated;
  options.outputFile = "/dev/full";
  const std::vector<std::string> runs[] = {
      {"a.trb"}, {"-o", "-", "-f", "csv", "a.trb"}, {"--info", "a.trb"}};
  for (const std::vector<std::string>& arguments : runs) {
    const ProgramRun run = trbconv(arguments, dir.path, options);
    EXPECT_EQ(run.exitStatus, 1) << arguments.front();
    EXPECT_EQ(run.errors, "trbconv: standard output: " + systemText(ENOSPC) + "\n")
        << arguments.front();
  }
}

TEST(Trbconv, KilledWhileWritingKeepsTheOldOutputAndRemovesItsTemporaryFile) {
  TempDir dir;
  writeFile(dir.file("a.trb"), kA);
  writeFile(dir.file("out.csv"), "old content");
  // The FIFO becomes standard input.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  StartOptions options;
  options.inputFile = "fifo";  // standard input: nothing ever comes
  const StartedProgram program =
      startProgram(TRBCONV_BINARY, {"-o", "out.csv", "a.trb", "-"}, dir.path, options);
  // Opening a FIFO for reading blocks until it has a writer, so this open lets the program start;
  // since nothing is ever written, its read of "-" then waits.
  const int writer = open(dir.file("fifo").c_str(), O_WRONLY);  // lets the program start
  ASSERT_NE(writer, -1);
  // It waits on standard input with the output's temporary file open.
  bool temporary = false;
  // Polls for up to 500 times 10 ms; a fourth entry beside a.trb, out.csv and fifo is the output's
  // temporary file.
  for (int i = 0; i < 500 && !temporary; ++i) {
    usleep(10000);
    temporary = filesIn(dir.path).size() == 4;
  }
  EXPECT_TRUE(temporary);
  // The program is stopped while it holds the temporary file open and waits on standard input.
  kill(program.pid, SIGTERM);
  const ProgramRun run = finishProgram(program);
  // The writing end is closed only after the program has been reaped.
  close(writer);
  EXPECT_EQ(run.exitStatus, -1);
  // The temporary file is gone, and out.csv keeps its old content.
  EXPECT_EQ(filesIn(dir.path),
            (Files{{"a.trb", kA}, {"fifo", "special"}, {"out.csv", "old content"}}));
}

TEST(Trbconv, CountsPointsAtZeroInInfo) {
  TempDir dir;
  // Count 0 with one pair gives a single record, at exactly 0,0.
  writeFile(dir.file("z.trb"), trackTailBytes(0, {{0.0, 0.0}}));
  // The name holds a backslash followed by t, not a tab.
  writeFile(dir.file("p\\tq.trb"), kA);
  const ProgramRun run = trbconv({"--info", "z.trb", "p\\tq.trb"}, dir.path);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "trbconv: z.trb: 1 point at 0\u00b0,0\u00b0 (no position?)\n");
  const std::string head = run.output.substr(0, run.output.find('\n') + 1);
  // The last 17 characters of the header line are "\toverflow\tat_0_0\n".
  EXPECT_EQ(head.substr(head.size() - 17), "\toverflow\tat_0_0\n");
  // The row reads: one record, one kept, one on the globe, first and last 1, all bounds 0, length
  // 0.000, no overflow, one point at 0,0.
  EXPECT_NE(run.output.find("\nz.trb\t1\t1\t1\t1\t1\t0.000000\t0.000000\t0.000000\t0.000000\t"
                            "0.000\tno\t1\n"),
            std::string::npos)
      << run.output;
  // The file field shows names as messages do: a backslash is doubled.
  EXPECT_NE(run.output.find("\np\\\\tq.trb\t"), std::string::npos) << run.output;
}

// Standard input's file is an input like any other, and standard output's file is not
// read as an input (as cat refuses to).
TEST(Trbconv, NeverWritesOverStandardInputNorReadsStandardOutput) {
  TempDir dir;
  writeFile(dir.file("trip.trb"), kA);
  StartOptions fromTrip;
  fromTrip.inputFile = "trip.trb";
  // Standard input is trip.trb, so naming it as the output is refused and the file keeps kA.
  ProgramRun run = trbconv({"-f", "gpx", "-o", "trip.trb", "-"}, dir.path, fromTrip);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "trbconv: trip.trb: is an input of this run, not overwritten\n");
  EXPECT_EQ(readFile(dir.file("trip.trb")), kA);

  writeFile(dir.file("a.trb"), kA);
  // Standard output goes to b.trb, appended or truncated, while b.trb is also named as an input.
  for (StandardOutput kind : {StandardOutput::kFileAppended, StandardOutput::kFileTruncated}) {
    writeFile(dir.file("b.trb"), kB);
    StartOptions intoB;
    intoB.standardOutput = kind;
    intoB.outputFile = "b.trb";
    run = trbconv({"-f", "csv", "a.trb", "b.trb"}, dir.path, intoB);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "trbconv: b.trb: is standard output, not read\n");
    const std::string csv = "track,record,longitude,latitude\r\na,1,8.545123,47.376887\r\n"
                            "a,2,8.545325,47.376825\r\n";
    // a.trb's rows still reach standard output; append mode keeps kB in front of them, and
    // truncation leaves only the csv.
    EXPECT_EQ(readFile(dir.file("b.trb")), kind == StandardOutput::kFileAppended ? kB + csv : csv);
    // The same file as standard input and output.
    intoB.inputFile = "b.trb";
    // Standard input and standard output are now the same file, b.trb.
    run = trbconv({"-f", "csv", "-"}, dir.path, intoB);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "trbconv: standard input: is standard output, not read\n");
  }
}

// An output is opened only once its first input has been read: a mistyped input name
// touches nothing.
TEST(Trbconv, AnOutputNoInputCouldBeReadIsNeverOpened) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  // A FIFO without a reader blocks any open for writing, so a run that finishes shows that the
  // output was never opened in any of the three formats.
  for (const char* format : {"gpx", "svg", "asc"}) {
    const ProgramRun run =
        finishProgram(startProgram(TRBCONV_BINARY, {"-f", format, "-o", "fifo", "missing.trb"},
                                   dir.path, StartOptions()),
                      5);
    EXPECT_TRUE(run.finished) << format << ": waited for a reader of the FIFO";
    EXPECT_EQ(run.exitStatus, 1) << format;
  }
  // A writable output in a folder this user may not write: it would be truncated in place.
  fs::create_directories(dir.file("ro"));
  writeFile(dir.file("ro/out.gpx"), "old");
  // The file is writable by anyone, but its folder is not, so no new file can be made beside it
  // there, and writing it would mean truncating it in place.
  ASSERT_EQ(chmod(dir.file("ro/out.gpx").c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
  std::string binary = TRBCONV_BINARY;
  // As root, the binary is copied next to the temporary directory so the unprivileged user can run
  // it; the copy is removed after the run.
  if (geteuid() == 0) {
    // The ordinary user may not be able to reach the build tree; give it a copy.
    binary = dir.path + ".bin";
    writeFile(binary, readFile(TRBCONV_BINARY));
    ASSERT_EQ(chmod(binary.c_str(), 0755), 0);
  }
  StartOptions asUser;
  // The run drops to an unprivileged user, and mustNotWrite names the folder that user must not be
  // able to write.
  asUser.asNobody = true;
  asUser.mustNotWrite = dir.file("ro");
  const ProgramRun run = finishProgram(
      startProgram(binary, {"-f", "gpx", "-o", "ro/out.gpx", "missing.trb"}, dir.path, asUser));
  if (binary != TRBCONV_BINARY) {
    unlink(binary.c_str());
  }
  // Write permission is given back before any skip, so the folder is not left read-only.
  chmod(dir.file("ro").c_str(), 0755);
  // These statuses mean that the drop to another user failed or that the folder was still writable
  // for that user.
  if (run.exitStatus == kExitNoPrivilegeDrop || run.exitStatus == kExitStillWritable) {
    GTEST_SKIP() << "no ordinary user for whom the folder is read-only";
  }
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "trbconv: missing.trb: " + systemText(ENOENT) + "\n");
  EXPECT_EQ(readFile(dir.file("ro/out.gpx")), "old");
}

// A closed standard output or input is not a place the data went or came from.
TEST(Trbconv, FailsOnClosedStandardStreamsAndFullOutputs) {
  TempDir dir;
  writeFile(dir.file("a.trb"), kA);
  const struct {
    const char* shell;  // run by sh -c with $0 the program
    std::string errors;
  } cases[] = {
      {"exec \"$0\" -f gpx a.trb >&-", "trbconv: standard output: " + systemText(EBADF) + "\n"},
      {"exec \"$0\" --info a.trb >&-", "trbconv: standard output: " + systemText(EBADF) + "\n"},
      {"exec \"$0\" --help >&-", "trbconv: standard output: " + systemText(EBADF) + "\n"},
      {"exec \"$0\" --help >/dev/full", "trbconv: standard output: " + systemText(ENOSPC) + "\n"},
      {"exec \"$0\" --version >/dev/full",
       "trbconv: standard output: " + systemText(ENOSPC) + "\n"},
      {"exec \"$0\" -f csv - <&-",
       "trbconv: standard input: could not be read: " + systemText(EBADF) + "\n"},
  };
  for (const auto& c : cases) {
    // $0 in the script is TRBCONV_BINARY, and exec replaces the shell, so the status seen is the
    // program's own.
    const ProgramRun run = finishProgram(
        startProgram("/bin/sh", {"-c", c.shell, TRBCONV_BINARY}, dir.path, StartOptions()));
    EXPECT_EQ(run.exitStatus, 1) << c.shell;
    EXPECT_EQ(run.errors, c.errors) << c.shell;
  }
}

// Runs sharing an output folder replace each other's outputs; the numbers of the files
// they free come back on others. None of that is an earlier input of this run. (A file
// another run holds at that moment is refused as busy: that is no false refusal.)
TEST(Trbconv, ConcurrentRunsIntoOneFolderRefuseNothing) {
  TempDir dir;
  fs::create_directories(dir.file("in"));
  fs::create_directories(dir.file("out"));
  std::vector<std::string> arguments = {"-f", "gpx", "-d", "out"};
  // 1200 inputs with distinct names, so within one run every output name in out is distinct.
  for (int i = 0; i < 1200; ++i) {
    const std::string name = "in/t" + std::to_string(i) + ".trb";
    writeFile(dir.file(name), kA);
    arguments.push_back(name);
  }
  // In the second round the three runs replace the outputs that the first round left.
  for (int round = 0; round < 2; ++round) {
    std::vector<StartedProgram> runs;
    for (int i = 0; i < 3; ++i) {
      runs.push_back(startProgram(TRBCONV_BINARY, arguments, dir.path, StartOptions()));
    }
    for (const StartedProgram& started : runs) {
      const ProgramRun run = finishProgram(started, 120);
      EXPECT_TRUE(run.finished);
      // Any "written for an earlier input" message here would be a false refusal.
      EXPECT_EQ(run.errors.find("written for an earlier input"), std::string::npos)
          << run.errors.substr(0, 400);
    }
  }
}

// ---- trbconv -f asc against trb2asc -------------------------------------------------------

// Inputs of every kind the generator and a hostile user make: wandering tracks of every
// length, counts that disagree with the records, values on and beyond every edge, NaN,
// infinities, subnormals, random bytes, and files around the store's limit.
std::vector<std::string> generatedInputs() {
  std::vector<std::string> inputs;
  // A fixed seed makes the inputs the same on every run.
  std::mt19937 random(20261212u);
  // Eighteen values, so random() % 18 can pick any of them.
  const double special[] = {0.0,
                            -0.0,
                            90.0,
                            -90.0,
                            180.0,
                            -180.0,
                            360.0,
                            -360.0,
                            359.9999995,
                            -359.9999995,
                            400.0,
                            1e-300,
                            4.9e-324,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            12.0078125,
                            0.0000005};
  // Wandering tracks of these lengths, starting near latitude 47, longitude 8, each with a
  // matching count.
  for (int count : {0, 1, 2, 17, 400, 1364, 1365, 1400}) {
    inputs.push_back(trackTailBytes(count, wanderingTrack(count, random(), 47.0, 8.0)));
  }
  // Counts that disagree with the 40 points that follow, including both ends of the int32_t range.
  for (int32_t count : {-1, INT32_MIN, INT32_MAX, 3}) {
    std::vector<TrackPoint> points;
    for (int i = 0; i < 40; ++i) {
      points.push_back(TrackPoint{special[random() % 18], special[random() % 18]});
    }
    inputs.push_back(trackTailBytes(count, points));
  }
  // Random bytes: an empty file, exactly the header and count, one data byte, and data of one
  // under, exactly, and one over 65535 bytes, among others.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{204}, std::size_t{205}, std::size_t{219}, std::size_t{220},
        std::size_t{1000}, std::size_t{204 + 65534}, std::size_t{204 + 65535},
        std::size_t{204 + 65536}, std::size_t{100000}}) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random());
    }
    inputs.push_back(bytes);
  }
  return inputs;
}

TEST(Trbconv, WritesAscByteForByteAsTrb2ascDoes) {
  const std::vector<std::string> inputs = generatedInputs();
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    TempDir dir;
    writeFile(dir.file("ceTrackTail.trb"), inputs[i]);
    // trb2asc is given no file name: it reads ceTrackTail.trb in the directory and writes
    // VexaTrackTail.asc there.
    const ProgramRun legacy = runProgram(TRB2ASC_BINARY, {"-quiet"}, dir.path);
    bool written = false;
    // written reports whether trb2asc left a file at all.
    const std::string expected = readFile(dir.file("VexaTrackTail.asc"), &written);
    const ProgramRun converted =
        trbconv({"-f", "asc", "-o", "new.asc", "ceTrackTail.trb"}, dir.path);
    // trb2asc must exit with 0 on every generated input.
    EXPECT_EQ(legacy.exitStatus, 0);
    // trb2asc writes no file for an input without data; trbconv writes an empty one.
    EXPECT_EQ(readFile(dir.file("new.asc")), written ? expected : "") << "input " << i;
    EXPECT_EQ(converted.exitStatus, 0) << "input " << i << ": " << converted.errors;
  }
}

}  // namespace
