// trbconv's command line: every spelling of the options, the format from -f or the output's
// extension, and each usage problem, without running anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trbconv/options.h"

using trb2asc::ConvertOptions;
using trb2asc::parseOptions;
using trb2asc::Request;

namespace {

// The options exactly as parseOptions returns them, the inputs copied out as strings, and the
// problem line joined from its three parts; problem stays empty unless the request is a usage
// error.
struct Parsed {
  ConvertOptions options;
  std::vector<std::string> inputs;
  std::string problem;
};

// The argument strings and argv are static so the characters argv points at outlive this call. The
// next call overwrites them, so pointers kept in an earlier Parsed's options must not be read
// after it.
Parsed parse(std::vector<std::string> arguments) {
  static std::vector<std::string> storage;
  storage = arguments;
  storage.insert(storage.begin(), "trbconv");
  static std::vector<char*> argv;
  argv.clear();
  for (std::string& argument : storage) {
    // argv needs char*, and &argument[0] gives a writable pointer into each string; storage is not
    // resized after this, so these pointers stay valid.
    argv.push_back(&argument[0]);
  }
  // argv ends with a null pointer as main's does, while the count passed below leaves it out.
  argv.push_back(nullptr);
  Parsed parsed{parseOptions(static_cast<int>(storage.size()), argv.data()), {}, ""};
  for (int i = 0; i < parsed.options.inputCount; ++i) {
    parsed.inputs.emplace_back(parsed.options.inputs[i]);
  }
  // The whole line is compared in the tests, so a change to any of the three parts shows up as a
  // failure.
  if (parsed.options.request == Request::kUsageError) {
    parsed.problem =
        std::string(parsed.options.problem) + parsed.options.subject + parsed.options.hint;
  }
  return parsed;
}

// Short and long forms, with the argument attached or separate, and given before or after the
// input, must all give the same result.
TEST(TrbconvOptions, TakesEverySpellingOfAnOptionAndItsArgument) {
  const std::vector<std::vector<std::string>> spellings = {
      {"-f", "gpx", "a.trb"},       {"-fgpx", "a.trb"},     {"--format=gpx", "a.trb"},
      {"--format", "gpx", "a.trb"}, {"a.trb", "-f", "gpx"}, {"a.trb", "--format=gpx"},
      {"--form=gpx", "a.trb"},  // an unambiguous prefix, as getopt_long allows
  };
  for (const auto& arguments : spellings) {
    const Parsed p = parse(arguments);
    EXPECT_EQ(p.options.request, Request::kConvert) << arguments[0] << " " << p.problem;
    EXPECT_STREQ(p.options.format->name, "gpx") << arguments[0];
    EXPECT_EQ(p.inputs, std::vector<std::string>{"a.trb"}) << arguments[0];
  }
}

// out.csv chooses csv by its extension. Inputs stay in order around the options, and after -- even
// -f and - are taken as inputs.
TEST(TrbconvOptions, KeepsTheInputsInOrderAndEndsOptionsAtDoubleDash) {
  const Parsed p = parse({"b.trb", "-o", "out.csv", "a.trb", "--", "-f", "-"});
  EXPECT_EQ(p.options.request, Request::kConvert);
  EXPECT_EQ(std::string(p.options.outputPath), "out.csv");
  EXPECT_STREQ(p.options.format->name, "csv");
  EXPECT_EQ(p.inputs, (std::vector<std::string>{"b.trb", "a.trb", "-f", "-"}));
}

// -f wins over the extension (csv with t.gpx). Extensions match in any case (.GPX, .Kml), and
// .json gives geojson. An unknown extension, -, or -d without -f falls back to asc.
TEST(TrbconvOptions, TakesTheFormatFromTheOptionThenTheOutputsExtensionThenAsc) {
  const struct {
    std::vector<std::string> arguments;
    const char* format;
  } cases[] = {
      {{"a.trb"}, "asc"},
      {{"-o", "t.GPX", "a.trb"}, "gpx"},
      {{"-o", "t.json", "a.trb"}, "geojson"},
      {{"-o", "t.geojson", "a.trb"}, "geojson"},
      {{"-o", "t.Kml", "a.trb"}, "kml"},
      {{"-o", "t.svg", "a.trb"}, "svg"},
      {{"-o", "t.txt", "a.trb"}, "asc"},
      {{"-o", "-", "a.trb"}, "asc"},
      {{"-f", "csv", "-o", "t.gpx", "a.trb"}, "csv"},
      {{"-d", "out", "a.trb"}, "asc"},
      {{"-f", "kml", "-d", "out", "a.trb"}, "kml"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.arguments);
    // Every case has a second argument to label it. ASSERT stops the test before format is read
    // for a case that did not parse as a conversion.
    ASSERT_EQ(p.options.request, Request::kConvert) << c.arguments[1] << " " << p.problem;
    EXPECT_STREQ(p.options.format->name, c.format) << c.arguments[1];
  }
}

// Help wins even over an invalid -f value, and --vers is taken as an unambiguous prefix of
// --version.
TEST(TrbconvOptions, AnswersHelpAndVersionWhateverElseIsGiven) {
  EXPECT_EQ(parse({"--help"}).options.request, Request::kHelp);
  EXPECT_EQ(parse({"-h", "-f", "nonsense"}).options.request, Request::kHelp);
  EXPECT_EQ(parse({"--version"}).options.request, Request::kVersion);
  EXPECT_EQ(parse({"--vers"}).options.request, Request::kVersion);
  EXPECT_EQ(parse({"--info", "a.trb", "b.trb"}).options.request, Request::kInfo);
}

// Each problem is a single line; only the getopt-style errors end with the pointer to --help.
TEST(TrbconvOptions, RefusesEachUsageProblemWithOneLine) {
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{}, "no input file (- reads standard input); see trbconv --help"},
      {{"-x", "a.trb"}, "unknown option: -x; see trbconv --help"},
      {{"--info", "-xq", "a.trb"}, "unknown option: -x; see trbconv --help"},
      {{"--colour", "a.trb"}, "unknown option: --colour; see trbconv --help"},
      {{"--info=yes", "a.trb"}, "option takes no argument: --info=yes; see trbconv --help"},
      {{"--version=2", "a.trb"}, "option takes no argument: --version=2; see trbconv --help"},
      {{"a.trb", "-f"}, "option needs an argument: -f; see trbconv --help"},
      {{"a.trb", "--output"}, "option needs an argument: --output; see trbconv --help"},
      {{"-o", "", "a.trb"}, "empty path given to -o"},
      {{"--output=", "a.trb"}, "empty path given to -o"},
      {{"-d", "", "a.trb"}, "empty path given to -d"},
      {{"-f", "GPXX", "a.trb"}, "unknown format (asc, csv, gpx, kml, geojson, svg): GPXX"},
      {{"-f", "txt", "a.trb"}, "unknown format (asc, csv, gpx, kml, geojson, svg): txt"},
      {{"-o", "x.csv", "-d", "out", "a.trb"}, "-o and -d cannot be used together"},
      {{"--info", "-o", "x", "a.trb"}, "--info writes no output: -f, -o and -d do not go with it"},
      {{"--info", "-f", "csv", "a.trb"},
       "--info writes no output: -f, -o and -d do not go with it"},
      {{"-", "a.trb", "-"}, "- (standard input) can be read only once"},
      {{"-d", "out", "-"}, "- (standard input) has no file name for an output in -d"},
      {{"a.trb", "b.trb"}, "asc holds one track: use -d DIRECTORY for several inputs"},
      {{"-o", "t.asc", "a.trb", "b.trb"},
       "asc holds one track: use -d DIRECTORY for several inputs"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.arguments);
    EXPECT_EQ(p.options.request, Request::kUsageError) << c.problem;
    EXPECT_EQ(p.problem, c.problem);
  }
}

// Every format but asc takes two inputs into one output. With -d each input gets its own file, so
// the result is false there.
TEST(TrbconvOptions, LetsSeveralInputsShareEveryFormatButAsc) {
  for (const char* format : {"csv", "gpx", "kml", "geojson", "svg"}) {
    const Parsed p = parse({"-f", format, "a.trb", "b.trb"});
    EXPECT_EQ(p.options.request, Request::kConvert) << format;
    EXPECT_TRUE(holdsSeveralInputs(p.options)) << format;
  }
  const Parsed directory = parse({"-d", "out", "a.trb", "b.trb"});
  EXPECT_EQ(directory.options.request, Request::kConvert);
  EXPECT_FALSE(holdsSeveralInputs(directory.options));
}

}  // namespace
