// The reader every outside file goes through: what it refuses, how it says
// so, and that it neither blocks nor reads a file whose size passes the cap.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/BoundedFile.hpp"
#include "platform/files/JsonDocument.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using Platform::FileReadStatus;

// Runs one table of paths against a cap of 5 bytes. The cap is inclusive: "12345" is read whole,
// and the sixth byte of "123456" is enough to refuse that file.
TEST(BoundedFile, RefusesEverythingButARegularFileWithinItsCap) {
  CornTest::TempFolder tmp;
  std::ofstream(tmp / "small") << "12345";
  std::ofstream(tmp / "six") << "123456";
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test. Getting
  // a status back at all shows that the reader does not wait.
  ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
  fs::create_directory(tmp / "folder");
  // The link is judged by what it points to: /dev/zero is a device that never reaches an end, so
  // it has to be refused by type before any read.
  fs::create_symlink("/dev/zero", tmp / "zero");
  // The two links point at each other, so resolving either one never arrives at a file and the
  // open fails.
  fs::create_symlink(tmp / "loop-b", tmp / "loop-a");
  fs::create_symlink(tmp / "loop-a", tmp / "loop-b");
  // A huge sparse file: refused from its size, never read (a read would
  // take seconds and gigabytes).
  {
    const int fd = ::open((tmp / "huge").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 8 << 30 is 8 GiB, which does not fit in a 32-bit
    // int.
    ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
    ::close(fd);
  }
  const struct {
    fs::path path;
    FileReadStatus status;
    const char* error;
  } cases[] = {
      {tmp / "small", FileReadStatus::Read, ""},
      {tmp / "missing", FileReadStatus::Missing, "is missing"},
      {tmp / "six", FileReadStatus::TooLarge, "is larger than 5 bytes, the cap for a test file"},
      {tmp / "huge", FileReadStatus::TooLarge, "is larger than 5 bytes, the cap for a test file"},
      {tmp / "fifo", FileReadStatus::NotRegular, "is not a regular file"},
      {"/dev/null", FileReadStatus::NotRegular, "is not a regular file"},
      {tmp / "zero", FileReadStatus::NotRegular, "is not a regular file"},
      {tmp / "folder", FileReadStatus::NotRegular, "is not a regular file (it is a folder)"},
      {tmp / "loop-a", FileReadStatus::Failed,
       "cannot be opened: too many levels of symbolic links"},
      {tmp / std::string(300, 'n'), FileReadStatus::Failed,
       "cannot be opened: the name is too long"},
      {tmp / "small" / "x", FileReadStatus::Failed,
       "cannot be opened: a part of its path is not a folder"},
  };
  for (const auto& c : cases) {
    // The buffer starts with old content so that a refusal is seen to empty it, rather than leave
    // a caller with bytes from an earlier file.
    std::string bytes = "stale", error;
    EXPECT_EQ(Platform::readBoundedFile(c.path, 5, "a test file", bytes, error), c.status)
        << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(bytes, c.status == FileReadStatus::Read ? "12345" : "") << c.path;
    std::string checked;
    // checkBoundedFile is given a kind of file and not the 5-byte cap, so the rows refused for
    // that cap are left out. For the others it must reach the same status as the reader.
    if (c.status != FileReadStatus::TooLarge) {
      EXPECT_EQ(Platform::checkBoundedFile(c.path, Platform::FileKind::Content, checked), c.status)
          << c.path;
    }
  }
}

// Trailing white space is accepted, but a second value or NUL padding is not. The padded row
// passes its length, 11, because a plain C string would end at the first NUL; the object takes
// bytes 0 to 7, so the error names byte 8. "[1e999]" is well-formed, but its number is too large
// for a double.
TEST(BoundedFile, AJsonDocumentIsOneValueAndNothingAfterIt) {
  const struct {
    std::string bytes;
    bool ok;
    const char* error;  // the start of it
  } cases[] = {
      {"{\"a\": 1}\n", true, ""},
      {std::string("{\"a\": 1}\0\0\0", 11), false, "not valid JSON: a NUL byte at byte 8"},
      {"{\"a\": 1} {}", false, "not valid JSON: [json.exception.parse_error.101]"},
      {"", false, "not valid JSON: [json.exception.parse_error.101]"},
      {"[1e999]", false, "not valid JSON: [json.exception.out_of_range.406]"},
  };
  for (const auto& c : cases) {
    nlohmann::json doc;
    std::string error;
    EXPECT_EQ(Platform::parseJsonDocument(c.bytes, doc, error), c.ok) << c.bytes;
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the parser's message free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.bytes << ": " << error;
  }
}

// Valid UTF-8 text passes through, while control characters and malformed bytes become \xNN, one
// escape for each byte. The sequence \xC2\x9B is valid UTF-8 but encodes a control character, so
// both of its bytes are escaped.
TEST(BoundedFile, PrintableEscapesWhatATerminalWouldActOn) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text: {\"a\"}", "plain text: {\"a\"}"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {std::string("a\0b\n\x7f", 5), "a\\x00b\\x0A\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},  // the one-byte CSI, in UTF-8
      {"\xff\xc3", "\\xFF\\xC3"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a UTF-16 surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::printable(c.in), c.out);
    // A second pass must change nothing, which means backslashes are not escaped themselves. Text
    // can then go through printable twice without being garbled.
    EXPECT_EQ(Platform::printable(Platform::printable(c.in)), c.out);
  }
}

}  // namespace
