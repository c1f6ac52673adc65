// The game must compute the same floats on the phones' processors as on the
// desktop, so that a recorded run replays to the same events everywhere. This
// checks what the build decides about it, with operands whose results differ
// by the last bit when it goes wrong.
#include <gtest/gtest.h>

namespace {

// aarch64 compilers fuse a product and a sum into one rounding by default;
// x86-64 ones without FMA round the product first. a * a is 1 + 2^-11 + 2^-24
// exactly: rounded first, the 2^-24 goes and the sum is 0; fused, it stays.
TEST(FloatDeterminism, ProductsAreRoundedBeforeTheyAreAdded) {
  volatile float va = 1.0f + 0x1p-12f;
  volatile float vc = -(1.0f + 0x1p-11f);
  float a = va;
  float c = vc;
  float sum = a * a + c;
  EXPECT_EQ(sum, 0.0f);
}

}  // namespace
