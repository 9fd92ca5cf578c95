/*
 * Checks KAffine by mapping single points through rotation, translation, scaling and refused
 * operations.
 */
#include "app/Affine.h"

#include <gtest/gtest.h>

TEST(Affine, RotationAboutAPointMapsAroundIt) {
    KAffine t;
    t.Rotate(90.0f, 1.0f, 1.0f);
    float x = 0, y = 0;
    t.Map(2.0f, 1.0f, x, y);
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_NEAR(y, 2.0f, 1e-5f);
    t.Map(1.0f, 1.0f, x, y);
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_NEAR(y, 1.0f, 1e-5f);
}

TEST(Affine, SingularMatrixAndZeroScaleAreRefusedUnchanged) {
    // Here (1, 1) maps to 2*1+4 = 6 and 3*1+5 = 8, so a refused call that altered the matrix would
    // show.
    KAffine t(2, 0, 0, 3, 4, 5);
    EXPECT_FALSE(t.Combine(KAffine(1, 2, 2, 4, 0, 0)));
    EXPECT_FALSE(t.Scale(0.0f, 2.0f));
    EXPECT_FALSE(t.Scale(2.0f, 0.0f));
    float x = 0, y = 0;
    t.Map(1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 6.0f);
    EXPECT_FLOAT_EQ(y, 8.0f);
}

// Scaling applies after the translation: (1, 1) becomes (2, 3), then (4, 9).
TEST(Affine, TranslateThenScaleScalesTheOffsetToo) {
    KAffine t;
    t.Translate(1.0f, 2.0f);
    ASSERT_TRUE(t.Scale(2.0f, 3.0f));
    float x = 0, y = 0;
    t.Map(1.0f, 1.0f, x, y);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 9.0f);
}
