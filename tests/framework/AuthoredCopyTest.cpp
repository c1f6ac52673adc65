// The pool's authored templates reach a copy; its idle units do not, since
// they belong to the pool that holds them.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "framework/Pool.hpp"

using CornTest::AuthoredCopy;

namespace {

class Unit : public Platform::Component, public IPoolable {
 public:
  UnitType Type() const override { return UnitType::Cell; }
  void Off() override {}
  void Reset() override {}
  Platform::Transform* Transform() override { return &transform(); }
};

TEST(AuthoredCopyTest, Pool) {
  AuthoredCopy t;
  auto& a = t.authored<Pool>();
  a.IPullableTemplates = {t.outside<Unit>()};
  a.Add(*t.outside<Unit>());
  const auto& c = t.copyOf(a);
  EXPECT_COPIED(c, a, IPullableTemplates);
  EXPECT_TRUE(c.pullableLists->empty());
}

}  // namespace
