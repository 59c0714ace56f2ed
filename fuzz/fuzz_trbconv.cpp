// Fuzz target: trbconv's whole run. The input bytes become one to five track-tail files,
// with names of any bytes a file name may hold, in a private temporary directory; trbconv
// converts them into one output in every format (asc, which holds one track, from the
// first), describes them with --info, and writes one output per input with -d. Checked:
// every run that should succeed does, every output is whole (valid UTF-8, its format's
// ending, one track element per input) and no temporary file is left behind.
//
// Input layout, per track file while bytes remain: a name length byte N, N name bytes
// ('/' and NUL become '_'), a three-byte little-endian content length L, then L content
// bytes (fewer when the input ends first).
//
// Run it with -close_fd_mask=3: trbconv's messages and --info go to /dev/null, libFuzzer's
// report and the sanitizers' still reach the terminal.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "system/utf8.h"
#include "trbconv/batch.h"

namespace {

constexpr std::size_t kMaxFiles = 5;

struct TrackFile {
  std::string name;
  std::string content;
};

std::vector<TrackFile> splitInput(const uint8_t* data, std::size_t size) {
  std::vector<TrackFile> files;
  std::size_t at = 0;
  while (at < size && files.size() < kMaxFiles) {
    TrackFile file;
    const std::size_t nameLength = data[at++];
    for (std::size_t i = 0; i < nameLength && at < size; ++i, ++at) {
      const char c = static_cast<char>(data[at]);
      file.name.push_back(c == '/' || c == '\0' ? '_' : c);
    }
    if (file.name.empty() || file.name == "." || file.name == "..") {
      file.name.insert(0, "_");
    }
    std::size_t length = 0;
    for (int i = 0; i < 3 && at < size; ++i, ++at) {
      length |= static_cast<std::size_t>(data[at]) << (8 * i);
    }
    length = length < size - at ? length : size - at;
    file.content.assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
    files.push_back(file);
  }
  return files;
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(fd != -1);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    FUZZ_CHECK(put > 0);
    done += static_cast<std::size_t>(put);
  }
  FUZZ_CHECK(close(fd) == 0);
}

bool readWholeFile(const std::string& path, std::string* content) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd == -1) {
    return false;
  }
  content->clear();
  char chunk[65536];
  ssize_t got = 0;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) {
    content->append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return got == 0;
}

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  FUZZ_CHECK(dir != nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  closedir(dir);
  return names;
}

void removeTree(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    for (const std::string& name : namesIn(path)) {
      removeTree(path + "/" + name);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

int runTrbconv(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "trbconv");
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(&argument[0]);
  }
  argv.push_back(nullptr);
  return trb2asc::runTrbconv(static_cast<int>(arguments.size()), argv.data());
}

bool isUtf8(const std::string& text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const trb2asc::Utf8Character character = trb2asc::decodeUtf8(bytes, left);
    if (character.status != trb2asc::Utf8Status::kCharacter) {
      return false;
    }
    bytes += character.length;
    left -= character.length;
  }
  return true;
}

bool endsWith(const std::string& text, const char* tail) {
  const std::size_t length = std::strlen(tail);
  return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

std::size_t occurrences(const std::string& text, const char* part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// What a whole output of the format ends with, and the text that begins each track.
struct FormatShape {
  const char* name;
  const char* ending;
  const char* perTrack;  // null: not counted
};

constexpr FormatShape kFormats[] = {
    {"csv", "", nullptr},         {"gpx", "</gpx>\n", "<trk>"},
    {"kml", "</kml>\n", nullptr}, {"geojson", "]}\n", "{\"type\":\"Feature\""},
    {"svg", "</svg>\n", nullptr},
};

std::string gDirectory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a tmpfs: the run writes files, and a disk makes it slow.
  struct stat shm;
  const bool inMemory =
      stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0;
  std::string pattern = std::string(inMemory ? "/dev/shm" : "/tmp") + "/fuzz_trbconv.XXXXXX";
  FUZZ_CHECK(mkdtemp(&pattern[0]) != nullptr);
  gDirectory = pattern;
  std::atexit([] { removeTree(gDirectory); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<TrackFile> files = splitInput(data, size);
  if (files.empty()) {
    return 0;
  }
  const std::string inputs = gDirectory + "/in";
  const std::string each = gDirectory + "/each";
  FUZZ_CHECK(mkdir(inputs.c_str(), 0700) == 0);
  FUZZ_CHECK(mkdir(each.c_str(), 0700) == 0);
  std::vector<std::string> paths;
  for (const TrackFile& file : files) {
    paths.push_back(inputs + "/" + file.name);
    writeWholeFile(paths.back(), file.content);
  }
  const std::size_t distinct = namesIn(inputs).size();

  std::string text;
  const std::string ascPath = gDirectory + "/out.asc";
  FUZZ_CHECK(runTrbconv({"-f", "asc", "-o", ascPath, paths[0]}) == 0);
  FUZZ_CHECK(readWholeFile(ascPath, &text));
  for (const FormatShape& format : kFormats) {
    const std::string out = gDirectory + "/out." + format.name;
    std::vector<std::string> arguments = {"-f", format.name, "-o", out};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    FUZZ_CHECK(runTrbconv(arguments) == 0);
    FUZZ_CHECK(readWholeFile(out, &text));
    FUZZ_CHECK(isUtf8(text));
    FUZZ_CHECK(endsWith(text, format.ending));
    if (format.perTrack != nullptr) {
      FUZZ_CHECK(occurrences(text, format.perTrack) == paths.size());
    }
  }
  std::vector<std::string> arguments = {"--info"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  FUZZ_CHECK(runTrbconv(arguments) == 0);

  // One output per input: a name too long for its extension, or two inputs of one name,
  // is a refusal (status 1), never a crash or a stray file.
  // A temporary file left behind (.NAME.XXXXXX) would not end with the extension.
  const FormatShape& format = kFormats[static_cast<std::size_t>(data[0]) % 5];
  arguments = {"-f", format.name, "-d", each};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const int status = runTrbconv(arguments);
  FUZZ_CHECK(status == 0 || status == 1);
  const std::vector<std::string> written = namesIn(each);
  FUZZ_CHECK(written.size() <= distinct);
  FUZZ_CHECK(status == 1 || written.size() == distinct);
  for (const std::string& name : written) {
    FUZZ_CHECK(endsWith(name, (std::string(".") + format.name).c_str()));
  }

  // Nothing but the inputs, the outputs and the two folders.
  for (const std::string& name : namesIn(gDirectory)) {
    FUZZ_CHECK(name == "in" || name == "each" || name.compare(0, 4, "out.") == 0);
  }
  removeTree(inputs);
  removeTree(each);
  return 0;
}
