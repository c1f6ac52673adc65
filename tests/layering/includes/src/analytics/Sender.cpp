#include "analytics/Sender.hpp"
#include "platform/analytics_desktop/Outbox.hpp"
