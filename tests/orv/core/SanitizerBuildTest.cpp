// The test build must catch every kind of undefined arithmetic, also the kind GCC leaves out of
// -fsanitize=undefined: a double cast to an integer it does not fit.
#include <gtest/gtest.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
int Truncate(double value) {
    return static_cast<int>(value);
}
#endif

TEST(SanitizerBuild, ADoubleOutOfAnIntegersRangeIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    volatile double huge = 1e300;
    EXPECT_DEATH(Truncate(huge), "outside the range of representable values");
#else
    GTEST_SKIP() << "only the AddressSanitizer build carries UndefinedBehaviorSanitizer";
#endif
}

}  // namespace
