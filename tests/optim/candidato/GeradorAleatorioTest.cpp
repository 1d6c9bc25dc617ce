/*
 * Runs seeded generators side by side to check that equal seeds repeat and draws keep their
 * bounds.
 */
#include "optim/candidato/GeradorAleatorio.h"

#include <gtest/gtest.h>

TEST(GeradorAleatorioTest, SameSeedRepeatsTheRunAndDrawsStayInRange) {
    CGeradorAleatorio a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Rand();
        ASSERT_EQ(x, b.Rand());
        ASSERT_GE(x, 0);
        ASSERT_LE(x, CGeradorAleatorio::RandMax);
        differs |= x != c.Rand();
        const double u = a.Uniforme();
        ASSERT_EQ(u, b.Uniforme());
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // Keeps c in step with a and b, so only the seed can explain a difference.
        c.Uniforme();
    }
    EXPECT_TRUE(differs);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Rand(10), b.Rand(10));
    EXPECT_EQ(a.Rand(0), 0);
}
