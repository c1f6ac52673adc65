// Implemented by components that follow the UI groups above them (effects
// that fade with a panel). A UI group calls onUIGroupChanged on every enabled
// receiver on its object and below it, at the moment its alpha or flags
// change, or it is enabled or disabled.
#pragma once

namespace Platform {

class UIGroupChangeReceiver {
 public:
  virtual ~UIGroupChangeReceiver() = default;

 protected:
  virtual void onUIGroupChanged() = 0;

 private:
  friend class UIGroup;
};

}  // namespace Platform
