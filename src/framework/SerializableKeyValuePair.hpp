// A plain key/value pair for authored data.
#pragma once

template <class K, class V>
struct SerializableKeyValuePair {
  K Key{};
  V Value{};
};
