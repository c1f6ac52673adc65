/*
 * Reads whole files under a size cap and turns raw bytes into printable text. Checking and reading
 * both go through openChecked, which opens first and then judges the open descriptor, so type and
 * size belong to the very file that is read. The FileKind overload of readBoundedFile only looks
 * up the cap and the wording for messages; the overload with an explicit cap does the reading and
 * applies the cap again to the bytes that arrive.
 */
#include "platform/files/BoundedFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

std::string describeErrno(int code) {
  switch (code) {
    case ELOOP:
      return "cannot be opened: too many levels of symbolic links";
    case ENAMETOOLONG:
      return "cannot be opened: the name is too long";
    case ENOTDIR:
      return "cannot be opened: a part of its path is not a folder";
    default:
      return std::string("cannot be read: ") + std::strerror(code);
  }
}

// Closes on every path out of the reader.
struct Descriptor {
  // A negative value means nothing is open, so a failed open leaves nothing to close.
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Length of the UTF-8 sequence starting at `s[0]`, or 0 when it is not one.
size_t utf8Length(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty.
  const unsigned char c = b(0);
  size_t n = 0;
  // C0 and C1 could only begin overlong forms and F5 upward would pass U+10FFFF, so they get no
  // length, like a stray continuation byte.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  if (n == 0 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
  if (c == 0xE0 && b(1) < 0xA0) return 0;
  if (c == 0xED && b(1) > 0x9F) return 0;
  if (c == 0xF0 && b(1) < 0x90) return 0;
  if (c == 0xF4 && b(1) > 0x8F) return 0;
  return n;
}

std::string tooLargeText(size_t cap, const char* kindName) {
  return "is larger than " + std::to_string(cap) + " bytes, the cap for " + kindName;
}

}  // namespace

size_t fileCap(FileKind kind) {
  switch (kind) {
    case FileKind::Content:
      // A shift by 20 counts in MiB and one by 10 in KiB, so this is 8388608 bytes.
      return size_t{8} << 20;
    case FileKind::Sound:
      return size_t{16} << 20;
    case FileKind::Picture:
      return size_t{16} << 20;
    case FileKind::Setting:
      return size_t{64} << 10;
    case FileKind::Recording:
      return size_t{64} << 20;
  }
  // Reached only by a value outside the enum; a cap of 0 then admits nothing but an empty file.
  return 0;
}

const char* fileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::Content:
      return "a content file";
    case FileKind::Sound:
      return "a sound";
    case FileKind::Picture:
      return "a picture";
    case FileKind::Setting:
      return "a settings file";
    case FileKind::Recording:
      return "a recording";
  }
  return "a file";
}

FileReadStatus readBoundedFile(const std::filesystem::path& path, FileKind kind, std::string& bytes,
                               std::string& error) {
  return readBoundedFile(path, fileCap(kind), fileKindName(kind), bytes, error);
}

namespace {

// Opens `path` for reading if it is a regular file within `cap` bytes; the
// descriptor in `file` and its size in `size`.
FileReadStatus openChecked(const std::filesystem::path& path, size_t cap, const char* kindName,
                           Descriptor& file, size_t& size, std::string& error) {
  error.clear();
  // Non-blocking, so a FIFO with no writer opens at once instead of waiting.
  file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file.fd < 0) {
    // Saved at once, because building the error text may change errno.
    const int code = errno;
    if (code == ENOENT) {
      error = "is missing";
      return FileReadStatus::Missing;
    }
    // A device that refuses a non-blocking open is still not a file.
    if (code == ENXIO || code == ENODEV) {
      error = "is not a regular file";
      return FileReadStatus::NotRegular;
    }
    error = describeErrno(code);
    return FileReadStatus::Failed;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    error = describeErrno(errno);
    return FileReadStatus::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error =
        S_ISDIR(info.st_mode) ? "is not a regular file (it is a folder)" : "is not a regular file";
    return FileReadStatus::NotRegular;
  }
  // A file of exactly `cap` bytes passes.
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > cap) {
    error = tooLargeText(cap, kindName);
    return FileReadStatus::TooLarge;
  }
  size = static_cast<size_t>(info.st_size);
  return FileReadStatus::Read;
}

}  // namespace

FileReadStatus checkBoundedFile(const std::filesystem::path& path, FileKind kind,
                                std::string& error) {
  Descriptor file{-1};
  size_t size = 0;
  return openChecked(path, fileCap(kind), fileKindName(kind), file, size, error);
}

FileReadStatus readBoundedFile(const std::filesystem::path& path, size_t cap, const char* kindName,
                               std::string& bytes, std::string& error) {
  bytes.clear();
  Descriptor file{-1};
  size_t size = 0;
  const FileReadStatus opened = openChecked(path, cap, kindName, file, size, error);
  if (opened != FileReadStatus::Read) return opened;
  const auto tooLarge = [&] {
    error = tooLargeText(cap, kindName);
    return FileReadStatus::TooLarge;
  };
  // The size only guides the allocation. The loop runs until read returns 0, so a file that
  // changed length since the check yields what is there now.
  bytes.reserve(size);
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal that interrupts the read before any data arrives is no failure, so the read is
      // tried again.
      if (errno == EINTR) continue;
      const int code = errno;
      bytes.clear();
      error = describeErrno(code);
      return FileReadStatus::Failed;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same cap.
    if (static_cast<size_t>(n) > cap - bytes.size()) {
      bytes.clear();
      bytes.shrink_to_fit();
      return tooLarge();
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return FileReadStatus::Read;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t n = c >= 0x80 ? utf8Length(text.substr(i)) : 0;
    // U+0080..U+009F are control codes a terminal may act on, as ESC.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) n = 0;
    if (n != 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Room for four characters and the ending NUL. Only one byte is consumed, so those after a
    // broken lead are judged afresh.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
    ++i;
  }
  return out;
}

}  // namespace Platform
