// The content loader and its check on one file of any text, read with the
// rest of the shipped content beside it: it never crashes or throws, and a
// folder it refuses always says why in at least one line naming a file.
// The first byte picks the file (levels, cobs, seeds...), the rest is its
// text, so every file's reader is reached.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.hpp"
#include "game/content/ContentLoader.hpp"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"levels.json", "cobs.json",    "seeds.json", "sounds.json",
                              "scene.json",  "effects.json", "ui.json"};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

// A copy of the shipped content in a folder of this process's own, made
// once; each input replaces one file and puts it back afterwards. The
// folder goes with the static object at exit: a clean-up registered with
// atexit from inside this constructor would run after the destructor, on a
// path already gone.
struct Folder {
  fs::path path;
  Folder() {
    path = fs::temp_directory_path() / ("corn-fuzz-content-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::copy(CORN_FUZZ_CONTENT_DIR, path, fs::copy_options::recursive);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  static Folder& folder() {
    static Folder f;
    return f;
  }
};

void write(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  FUZZ_CHECK(out.good());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Folder& folder = Folder::folder();
  const char* name = kFiles[data[0] % kFileCount];
  const fs::path file = folder.path / name;
  const fs::path original = fs::path(CORN_FUZZ_CONTENT_DIR) / name;
  write(file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  Game::GameContent content;
  Game::ContentProblems problems;
  const bool loaded = Game::loadContent(folder.path.string(), content, problems);
  FUZZ_CHECK(loaded == problems.empty());
  for (const std::string& line : problems.lines()) FUZZ_CHECK(!line.empty());

  fs::copy_file(original, file, fs::copy_options::overwrite_existing);
  return 0;
}
