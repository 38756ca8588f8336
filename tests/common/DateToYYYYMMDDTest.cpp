/*
 * Checks that a day number becomes eight digits, year first, at both ends of the date range and
 * between them, and that zero or a negative number gives eight zeros.
 */
#include "common/DateToYYYYMMDD.h"

#include "runtime/Date.h"

#include <gtest/gtest.h>

namespace {

TEST(DateToYYYYMMDDTest, EightDigits) {
    EXPECT_EQ(engine::DateToYYYYMMDD(runtime::makeDate(12, 9, 2026)), "20261209");
    EXPECT_EQ(engine::DateToYYYYMMDD(runtime::makeDate(1, 1, 2027)), "20270101");
    EXPECT_EQ(engine::DateToYYYYMMDD(runtime::kFirstDay), "18010101");
    EXPECT_EQ(engine::DateToYYYYMMDD(runtime::kLastDay), "99991231");
    EXPECT_EQ(engine::DateToYYYYMMDD(72768), "20000322");
    EXPECT_EQ(engine::DateToYYYYMMDD(0), "00000000");
    EXPECT_EQ(engine::DateToYYYYMMDD(-5), "00000000");
}

} // namespace
