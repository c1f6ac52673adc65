// The JSON record reader on any bytes: it never crashes or throws, and the
// record it builds is written and read back unchanged, with nothing reported
// damaged.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "fuzz/FuzzCheck.hpp"
#include "platform/prefs/JsonRecord.hpp"

namespace {

struct Record {
  int32_t level = 0;
  uint8_t small = 0;
  int64_t wide = 0;
  bool on = false;
  float scale = 0;
  std::string name;

  static constexpr auto members() {
    using Platform::JsonMember;
    return std::tuple{JsonMember{"level", &Record::level}, JsonMember{"small", &Record::small},
                      JsonMember{"wide", &Record::wide},   JsonMember{"on", &Record::on},
                      JsonMember{"scale", &Record::scale}, JsonMember{"name", &Record::name}};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Platform::JsonReadReport report;
  Record record = Platform::fromJsonText<Record>(text, &report);
  (void)report.describe();
  FUZZ_CHECK(std::isfinite(record.scale));

  Platform::JsonReadReport again;
  Record copy = Platform::fromJsonText<Record>(Platform::toJsonText(record), &again);
  FUZZ_CHECK(again.outcome == Platform::JsonReadReport::Outcome::Read);
  FUZZ_CHECK(again.missing.empty());
  // A string that was not UTF-8 cannot be in the record: the reader takes
  // only what the parser accepted.
  FUZZ_CHECK(!again.damaged());
  FUZZ_CHECK(copy.level == record.level && copy.small == record.small && copy.wide == record.wide &&
             copy.on == record.on && copy.name == record.name);
  FUZZ_CHECK(copy.scale == record.scale);
  return 0;
}
