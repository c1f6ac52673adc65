// Feeds every file of the folders on the command line to the fuzz target it
// is linked with, as libFuzzer would, so the normal test run replays the
// corpus and every input that once made a target fail. A fault shows as the
// target's own failure (an abort or a sanitizer report) naming the file last
// printed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  size_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(argv[i], ec)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
    if (ec && ec != std::errc::no_such_file_or_directory) {
      std::fprintf(stderr, "replay: cannot read %s (%s)\n", argv[i], ec.message().c_str());
      return 1;
    }
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::fprintf(stderr, "replay: %s\n", file.c_str());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
  }
  std::printf("replay: %zu inputs, no fault\n", inputs);
  return inputs > 0 ? 0 : 1;
}
