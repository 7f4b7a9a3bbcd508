// A sanitized build whose instrumentation silently went missing would still run green; this
// proves the address sanitizer is really there.
#ifdef SONDRELIA_SANITIZED

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SanitizedBuildDeathTest, CatchesAHeapOverflow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::vector<int> values(4);
            volatile int* data = values.data();
            const volatile int index = 4;
            data[index] = 1;
        },
        "heap-buffer-overflow");
}

} // namespace

#endif
