#include "framework/Pool.hpp"

void Pool::Add(IPoolable& unit) {
  unit.Off();
  pullableLists[unit.Type()].push_back(Platform::Ref<IPoolable>(&unit));
}
