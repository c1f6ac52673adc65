/*
 * Reads typed values out of one JSON object and reports what is wrong with them instead of
 * throwing or stopping. The getters look their key up through member(), which also records it in
 * seen_; an absent key yields the fallback or an empty result, while a value of the wrong type or
 * range adds a fault as well. Nested objects and array elements get a reader of their own with a
 * longer path, and it writes to the same problem list. When a reader is destroyed it reports the
 * keys nobody asked for, so all reading has to happen before that.
 */
#include "game/content/ContentReader.hpp"

#include <cmath>
#include <cstdlib>

namespace Game {

namespace {

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". For 100
// the zeros are stripped back to "100.", where the dot ends the loop and so protects the zeros of
// the whole part; the dot then goes too.
std::string describe(double v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

const char* typeName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // The JSON library keeps signed, unsigned and floating numbers as separate types; they all end
    // up here.
    default:
      return "a number";
  }
}

}  // namespace

// A value that is not an object is reported once, here. The reader stays usable afterwards:
// member() returns null for each key, so the getters fall back without adding more faults.
ContentReader::ContentReader(const nlohmann::json& value, std::string file, std::string path,
                             ContentProblems& problems)
    : value_(value),
      file_(std::move(file)),
      path_(std::move(path)),
      problems_(problems),
      isObject_(value.is_object()) {
  if (!isObject_) fault("", std::string("expected an object, found ") + typeName(value));
}

ContentReader::~ContentReader() {
  // The iterator's key() throws on anything but an object, and the constructor has already
  // reported that case.
  if (!isObject_) return;
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    // Keys starting with '_' are notes for authors, like comments.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    if (!seen_.contains(it.key())) fault(it.key(), "unknown key");
  }
}

// Does not record the key in seen_. A caller that stops after this test on a present key would get
// it reported as unknown.
bool ContentReader::has(std::string_view key) const {
  return isObject_ && value_.contains(key);
}

// An empty key stands for the object itself, and at the root, where path_ is empty, the key stands
// alone. With path_ "a" and key "b" the result is "a.b".
std::string ContentReader::pathOf(std::string_view key) const {
  if (key.empty()) return path_;
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

void ContentReader::fault(std::string_view key, std::string_view what) const {
  problems_.add(file_, pathOf(key), what);
}

// The key is recorded before the lookup, so a present key counts as known even if its value is
// then rejected. An explicit JSON null is a present value: it gives a non-null pointer and leads
// to a type fault, not to the silent fallback.
const nlohmann::json* ContentReader::member(std::string_view key) {
  if (!isObject_) return nullptr;
  seen_.emplace(key);
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

// Both bounds are inclusive: with a range of 0 to 1, the value 1 is taken, and 1.5 gives "1.5 is
// out of range 0 to 1" and the fallback.
float ContentReader::number(std::string_view key, float fallback, float min, float max) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_number()) {
    fault(key, std::string("expected a number, found ") + typeName(*v));
    return fallback;
  }
  const double d = v->get<double>();
  // The finite test is needed because NaN compares false with both bounds and would pass them.
  if (!std::isfinite(d) || d < min || d > max) {
    fault(key, describe(d) + " is out of range " + describe(min) + " to " + describe(max));
    return fallback;
  }
  return static_cast<float>(d);
}

// Zero itself is refused here, which number() cannot express because it accepts its own minimum.
float ContentReader::positive(std::string_view key, float fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_number()) {
    fault(key, std::string("expected a number, found ") + typeName(*v));
    return fallback;
  }
  const double d = v->get<double>();
  if (!std::isfinite(d) || d <= 0) {
    fault(key, describe(d) + " must be greater than 0");
    return fallback;
  }
  return static_cast<float>(d);
}

// The test is on the JSON type, not the value: 3 is accepted, but 3.0 is stored as a floating
// number and faulted.
int ContentReader::integer(std::string_view key, int fallback, int min, int max) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_number_integer()) {
    fault(key, std::string("expected a whole number, found ") + typeName(*v));
    return fallback;
  }
  // Read at 64 bits so that a value such as 3000000000 meets the range check as written, before
  // the narrowing to int.
  const int64_t i = v->get<int64_t>();
  if (i < min || i > max) {
    fault(key, std::to_string(i) + " is out of range " + std::to_string(min) + " to " +
                   std::to_string(max));
    return fallback;
  }
  return static_cast<int>(i);
}

bool ContentReader::boolean(std::string_view key, bool fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    fault(key, std::string("expected true or false, found ") + typeName(*v));
    return fallback;
  }
  return v->get<bool>();
}

std::string ContentReader::string(std::string_view key, std::string fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_string()) {
    fault(key, std::string("expected a string, found ") + typeName(*v));
    return fallback;
  }
  return v->get<std::string>();
}

// Absent, wrongly typed and empty values all return an empty string, each with a single fault. On
// a reader whose value is not an object nothing is added to the constructor's fault.
std::string ContentReader::requiredString(std::string_view key) {
  if (isObject_ && !value_.contains(key)) {
    member(key);
    fault(key, "is missing");
    return {};
  }
  std::string s = string(key);
  // string() has already reported a value of another type, so the type is tested again to keep "is
  // empty" for real empty strings.
  if (s.empty() && has(key) && value_.at(std::string(key)).is_string()) fault(key, "is empty");
  return s;
}

// The match is exact, including case. An absent key returns the fallback without checking it
// against the choices.
std::string ContentReader::choice(std::string_view key, std::string fallback,
                                  const std::vector<std::string_view>& choices) {
  if (!has(key)) {
    member(key);
    return fallback;
  }
  std::string s = string(key, fallback);
  for (std::string_view c : choices) {
    if (c == s) return s;
  }
  unknownName(key, s, choices);
  return fallback;
}

// Lets the caller tell an absent key from an empty string, which string() with an empty fallback
// cannot do. A wrong type also gives nullopt, but with a fault.
std::optional<std::string> ContentReader::text(std::string_view key) {
  const nlohmann::json* v = member(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    fault(key, std::string("expected a string, found ") + typeName(*v));
    return std::nullopt;
  }
  return v->get<std::string>();
}

void ContentReader::unknownName(std::string_view key, const std::string& name,
                                const std::vector<std::string_view>& names) const {
  std::string all;
  for (std::string_view n : names) all += (all.empty() ? "" : ", ") + std::string(n);
  fault(key, "'" + name + "' is none of " + all);
}

Platform::Vector2 ContentReader::vector2(std::string_view key, Platform::Vector2 fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  // The order matters: the array and size tests guard the indexing after them. One bad component
  // rejects the whole vector.
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    fault(key, "expected [x, y]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

Platform::Vector3 ContentReader::vector3(std::string_view key, Platform::Vector3 fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
      !(*v)[2].is_number()) {
    fault(key, "expected [x, y, z]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// Adds no fault itself; nullopt lets color() and gradient() word the fault with their own path.
// "#FF8000" gives 1, about 0.502, 0 and an alpha of 1.
std::optional<Platform::Color> ContentReader::parseColor(const nlohmann::json& v) const {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    for (size_t i = 1; i < s.size(); ++i) {
      // strtol would skip spaces, accept a sign and stop quietly at a bad digit, so each character
      // is checked first. The cast keeps negative char values out of isxdigit, where they are
      // undefined.
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    }
    auto channel = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    return Platform::Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Platform::Color c(1);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return std::nullopt;
      const float f = v[i].get<float>();
      // Written as a negated range so that NaN is refused too.
      if (!(f >= 0 && f <= 1)) return std::nullopt;
      c[static_cast<int>(i)] = f;
    }
    return c;
  }
  return std::nullopt;
}

Platform::Color ContentReader::color(std::string_view key, Platform::Color fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (auto c = parseColor(*v)) return *c;
  fault(key, "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1");
  return fallback;
}

// The first bad key rejects the whole curve and returns the fallback, so one call reports at most
// one fault.
Platform::AnimationCurve ContentReader::curve(std::string_view key,
                                              Platform::AnimationCurve fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_array() || v->empty()) {
    fault(key, "expected a curve: [[time, value], ...] with at least one key");
    return fallback;
  }
  std::vector<Platform::Keyframe> keys;
  for (size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& k = (*v)[i];
    bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
    for (size_t j = 0; ok && j < k.size(); ++j) ok = k[j].is_number();
    if (!ok) {
      fault(std::string(key) + "[" + std::to_string(i) + "]",
            "expected [time, value] or [time, value, inTangent, outTangent]");
      return fallback;
    }
    Platform::Keyframe frame;
    frame.time = k[0].get<float>();
    frame.value = k[1].get<float>();
    if (k.size() == 4) {
      frame.inTangent = k[2].get<float>();
      frame.outTangent = k[3].get<float>();
    }
    // Compared after the conversion to float, so two times that round to the same float are
    // refused as well. The slope divisions below rely on this: their divisor is never zero.
    if (!keys.empty() && frame.time <= keys.back().time) {
      fault(std::string(key) + "[" + std::to_string(i) + "]", "times must rise from key to key");
      return fallback;
    }
    keys.push_back(frame);
  }
  if (v->size() >= 2) {
    // Two-key curves without tangents are meant as straight lines.
    bool noTangents = true;
    // A single key with four numbers turns the computed slopes off for the whole curve; its
    // two-number keys then keep the Keyframe defaults.
    for (const auto& k : *v) noTangents = noTangents && k.size() == 2;
    if (noTangents) {
      // Each side of a key gets the slope of the segment it touches. For [[0, 0], [1, 2], [3, 2]]
      // the middle key gets 2 coming in and 0 going out. The first key's inTangent and the last
      // key's outTangent have no segment and stay at their defaults.
      for (size_t i = 0; i < keys.size(); ++i) {
        const size_t a = i == 0 ? 0 : i - 1;
        const size_t b = i + 1 < keys.size() ? i + 1 : i;
        if (i > 0) {
          keys[i].inTangent = (keys[i].value - keys[a].value) / (keys[i].time - keys[a].time);
        }
        if (i + 1 < keys.size()) {
          keys[i].outTangent = (keys[b].value - keys[i].value) / (keys[b].time - keys[i].time);
        }
      }
    }
  }
  return Platform::AnimationCurve(std::move(keys));
}

Platform::Gradient ContentReader::gradient(std::string_view key, Platform::Gradient fallback) {
  const nlohmann::json* v = member(key);
  if (!v) return fallback;
  if (!v->is_object()) {
    fault(key,
          "expected a gradient: {\"colors\": [[time, colour], ...], \"alphas\": [[time, alpha], "
          "...]}");
    return fallback;
  }
  std::vector<Platform::GradientColorKey> colors;
  std::vector<Platform::GradientAlphaKey> alphas;
  bool ok = true;
  // Lives until the function returns, and then reports members other than "colors" and "alphas".
  ContentReader g(*v, file_, pathOf(key), problems_);
  if (const nlohmann::json* c = g.member("colors")) {
    // The array test sits in the loop condition, so another type skips the loop and is reported
    // once after it. Bad entries don't end the loop: each gets its own fault, and any of them
    // makes the result the fallback.
    for (size_t i = 0; c->is_array() && i < c->size(); ++i) {
      const nlohmann::json& k = (*c)[i];
      std::optional<Platform::Color> col;
      if (k.is_array() && k.size() == 2 && k[0].is_number()) col = parseColor(k[1]);
      if (!col) {
        g.fault("colors[" + std::to_string(i) + "]", "expected [time, colour]");
        ok = false;
        continue;
      }
      // The file puts the time first, the key structs put it last.
      colors.push_back({*col, k[0].get<float>()});
    }
    if (!c->is_array()) {
      g.fault("colors", "expected an array");
      ok = false;
    }
  }
  if (const nlohmann::json* a = g.member("alphas")) {
    for (size_t i = 0; a->is_array() && i < a->size(); ++i) {
      const nlohmann::json& k = (*a)[i];
      if (!(k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())) {
        g.fault("alphas[" + std::to_string(i) + "]", "expected [time, alpha]");
        ok = false;
        continue;
      }
      alphas.push_back({k[1].get<float>(), k[0].get<float>()});
    }
    if (!a->is_array()) {
      g.fault("alphas", "expected an array");
      ok = false;
    }
  }
  if (!ok) return fallback;
  // Without alpha keys the gradient gets one of alpha 1 at time 0.
  if (alphas.empty()) alphas.push_back({1, 0});
  return Platform::Gradient(std::move(colors), std::move(alphas));
}

// Bad entries are reported and left out, so positions can shift: ["a", 3, "b"] gives "a", "b" and
// a fault at index 1.
std::vector<std::string> ContentReader::strings(std::string_view key) {
  std::vector<std::string> out;
  const nlohmann::json* v = member(key);
  if (!v) return out;
  if (!v->is_array()) {
    fault(key, "expected an array of strings");
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_string()) {
      fault(std::string(key) + "[" + std::to_string(i) + "]", "expected a string");
      continue;
    }
    out.push_back((*v)[i].get<std::string>());
  }
  return out;
}

std::vector<int64_t> ContentReader::integers(std::string_view key, int64_t min) {
  std::vector<int64_t> out;
  const nlohmann::json* v = member(key);
  if (!v) return out;
  if (!v->is_array()) {
    fault(key, "expected an array of whole numbers");
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& e = (*v)[i];
    // The type test comes first, so the conversion runs on whole numbers only; min itself is
    // accepted.
    if (!e.is_number_integer() || e.get<int64_t>() < min) {
      fault(std::string(key) + "[" + std::to_string(i) + "]",
            "expected a whole number of at least " + std::to_string(min));
      continue;
    }
    out.push_back(e.get<int64_t>());
  }
  return out;
}

bool ContentReader::object(std::string_view key, const std::function<void(ContentReader&)>& read) {
  const nlohmann::json* v = member(key);
  if (!v) return false;
  // Built before the type test on purpose: its constructor reports a value that is not an object.
  // False therefore means absent or already reported, and in both cases read was not called.
  ContentReader inner(*v, file_, pathOf(key), problems_);
  if (!v->is_object()) return false;
  read(inner);
  return true;
}

void ContentReader::forEach(std::string_view key,
                            const std::function<void(ContentReader&, size_t)>& read) {
  const nlohmann::json* v = member(key);
  if (!v) return;
  if (!v->is_array()) {
    fault(key, std::string("expected an array, found ") + typeName(*v));
    return;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    // One reader per element, destroyed at the end of its turn, so `read` must not keep a
    // reference to it. A non-object element is reported by the constructor and skipped, while i
    // remains the position in the file's array.
    ContentReader inner((*v)[i], file_, pathOf(key) + "[" + std::to_string(i) + "]", problems_);
    if ((*v)[i].is_object()) read(inner, i);
  }
}

void ContentReader::forEachNamed(
    std::string_view key, const std::function<void(ContentReader&, const std::string&)>& read) {
  const nlohmann::json* v = member(key);
  if (!v) return;
  if (!v->is_object()) {
    fault(key, std::string("expected an object of named entries, found ") + typeName(*v));
    return;
  }
  // The names are data, so no reader is built for the enclosing object and they are not checked as
  // unknown keys. The library's default object type sorts its keys, so entries come in name order,
  // not file order.
  for (auto it = v->begin(); it != v->end(); ++it) {
    ContentReader inner(it.value(), file_, pathOf(key) + "." + it.key(), problems_);
    if (it.value().is_object()) read(inner, it.key());
  }
}

}  // namespace Game
