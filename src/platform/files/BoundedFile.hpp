// The one way the game reads a whole file it did not write itself (content
// JSON, sounds, pictures, settings, recordings): regular files only, never a
// blocking open, and never more bytes than the kind of file may hold. Used by
// the content loader, the run tools and the hosts' picture readers.
//
// A FIFO, a device or a folder at the path is refused without reading (the
// open is non-blocking and the type is taken from the open descriptor, so a
// FIFO swapped in after a check cannot block either); a file over its kind's
// cap is refused from its size before anything is read, and a file that grows
// past the cap while it is read is refused too. Every refusal is one line in
// `error`, naming the cause and never the file's own bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

enum class FileKind {
  Content,    // a content folder's JSON file
  Sound,      // a sound clip
  Picture,    // an image file (PNG)
  Setting,    // a small settings file (analytics.json)
  Recording,  // a recorded run
};

// The most bytes a file of `kind` may hold. Chosen well above anything the
// game ships (its largest sound is under 200 KB) and far below what would
// hurt a phone.
size_t fileCap(FileKind kind);
// "a sound", "a content file": for the line that says a cap was passed.
const char* fileKindName(FileKind kind);

enum class FileReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the whole file into `bytes`. Anything but Read leaves `bytes` empty
// and `error` holding what is wrong, without the path ("is not a regular
// file", "is larger than 4194304 bytes, the cap for a sound",
// "cannot be read: Permission denied").
FileReadStatus readBoundedFile(const std::filesystem::path& path, FileKind kind, std::string& bytes,
                               std::string& error);
// The same with a cap of the caller's own (tests use small ones).
FileReadStatus readBoundedFile(const std::filesystem::path& path, size_t cap, const char* kindName,
                               std::string& bytes, std::string& error);

// The checks of readBoundedFile without the read: for a file another part
// of the game reads later (a sprite's picture, which the host loads).
FileReadStatus checkBoundedFile(const std::filesystem::path& path, FileKind kind,
                                std::string& error);

// Text safe to put on a terminal: bytes below space, DEL and bytes that do
// not form UTF-8 (and the C1 controls U+0080..U+009F) are written as \xNN.
// Its output passes through it unchanged, so a line made printable twice
// reads the same.
std::string printable(std::string_view text);

}  // namespace Platform
