// Lets a reader of stored JSON keep the values that follow one the parser
// refuses although the text around it is sound: a number too large for a
// double, or a string that is not UTF-8 (or holds a lone surrogate escape).
// The parser stops at the first of these; patchUnreadableValues() puts null
// in place of each such value, so the reader sees a member of the wrong type
// there and reads on. The preference store and the JSON record reader use it.
// Faults that leave no sound text after them (a syntax error, a cut-off file)
// are not patched: the reader stops there as before.
//
// With `patchKeys`, a key that is not UTF-8 is patched too: it becomes
// kUnreadableKey, which a reader skips with its member, so the members after
// it are still read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct JsonPatch {
  std::size_t at;     // byte offset of the refused value in the original text
  std::string cause;  // e.g. "a number too large for a double"
};

struct PatchedJson {
  std::string text;  // the original with null in place of each refused value
  std::vector<JsonPatch> patches;
  // One phrase for a log line: "a number too large for a double at byte 14,
  // a string that is not UTF-8 at byte 40"; empty without patches.
  std::string describe() const;
};

// What a patched key reads as: one NUL character, which no key of the game's
// holds.
inline constexpr std::string_view kUnreadableKey{"\0", 1};

// At most `maxPatches` values are patched: each costs a parse of the text.
PatchedJson patchUnreadableValues(std::string_view text, std::size_t maxPatches = 16,
                                  bool patchKeys = false);

}  // namespace Platform
