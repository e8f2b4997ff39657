// Colours that blend towards a target arrive at it only up to float rounding, so
// tests compare them with the engine's nearlyEqual and print both on failure.
#pragma once

#include "platform/math/color.h"

#include <gtest/gtest.h>

namespace offroad::testing {

inline ::testing::AssertionResult ColorsNear(const char* actualText, const char* expectedText,
                                             eng::Color actual, eng::Color expected) {
    if (eng::nearlyEqual(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualText << " is (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
           << actual.a << "), " << expectedText << " is (" << expected.r << ", " << expected.g
           << ", " << expected.b << ", " << expected.a << ")";
}

} // namespace offroad::testing

#define EXPECT_COLOR_NEAR(actual, expected)                                                        \
    EXPECT_PRED_FORMAT2(::offroad::testing::ColorsNear, actual, expected)
#define ASSERT_COLOR_NEAR(actual, expected)                                                        \
    ASSERT_PRED_FORMAT2(::offroad::testing::ColorsNear, actual, expected)
