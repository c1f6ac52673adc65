/*
 * Switches a returned unit off, then queues it by kind.
 */
#include "framework/Pool.hpp"

void Pool::Add(IPoolable& unit) {
  unit.Off();
  pullableLists.get()[unit.Type()].push_back(Platform::Ref<IPoolable>(&unit));
}
