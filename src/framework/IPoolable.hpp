// A unit the Pool can hand out and take back. Implemented by components.
#pragma once

#include <cstdint>

namespace Platform {
class Transform;
}

enum class UnitType : int32_t { Cell = 0 };

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // The kind under which the unit is pooled.
  virtual UnitType Type() const = 0;
  // The unit's transform; may be null.
  virtual Platform::Transform* Transform() = 0;
  // Takes the unit out of play; called when it is returned.
  virtual void Off() = 0;
  // Readies the unit for use; called when it is handed out.
  virtual void Reset() = 0;
};
