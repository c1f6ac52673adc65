#include "platform/desktop/CommandLine.hpp"
