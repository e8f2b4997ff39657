#include "platform/math/mat4.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Math, placeholder) { EXPECT_EQ(Vec3(1, 2, 3) + Vec3(1, 1, 1), Vec3(2, 3, 4)); }
