#include "platform/ui/LayoutGroup.hpp"
