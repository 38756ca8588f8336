/*
 * Checks how a date format chosen by the user is read and applied. DatePicture accepts d1 to d18
 * and gives d3 for the unusable formats tried here, and FormatDate shows dates through that
 * picture, with n4b as a special form for the year.
 */
#include "common/FormatDate.h"
#include "runtime/Date.h"
#include "runtime/Picture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const runtime::PictureSettings settings; // the C locale's forms

TEST(FormatDateTest, TheUserPictureNamesOneOfEighteen) {
    // "d1-" gives d3 because "1-" is not a number, whereas "d1.5" gives d1 because "1." still
    // reads as 1.
    const std::pair<const char*, const char*> cases[] = {
        {"d1", "d1"},   {"d3", "d3"},  {"d03", "d3"}, {"d17", "d17"}, {"d18", "d18"},
        {"D12", "d12"}, {"d99", "d3"}, {"d0", "d3"},  {"d19", "d3"},  {"", "d3"},
        {"dx", "d3"},   {"d-5", "d3"}, {"d1-", "d3"}, {"d1.5", "d1"}, // only the second and third characters count
    };
    for (const auto& [format, picture] : cases)
        EXPECT_EQ(DatePicture(format), picture) << format;
}

TEST(FormatDateTest, FormatsInThePictureAndDateZeroIsEmpty) {
    const std::int32_t date = runtime::makeDate(3, 5, 2025);
    EXPECT_EQ(FormatDate(date, "d3", settings), "MAR 5,2025");
    EXPECT_EQ(FormatDate(date, "d10", settings), "2025/03/05");
    EXPECT_EQ(FormatDate(date, "d99", settings), "MAR 5,2025");
    EXPECT_EQ(FormatDate(date, "d17", settings), runtime::Picture::parse("d17").format(date, settings));
    EXPECT_EQ(FormatDate(0, "d3", settings), "");
    // "Year Only" shows the year, not the day's number.
    EXPECT_EQ(FormatDate(date, "n4b", settings), "2025");
    EXPECT_EQ(FormatDate(date, "N4B  ", settings), "2025");
    EXPECT_EQ(FormatDate(0, "n4b", settings), "");
}

TEST(FormatDateTest, OnlyTheMonthAndYearPicturesLeaveTheDayOut) {
    for (std::string_view format : {"n4b", "N4B ", "d13", "d14", "d15", "d16"})
        EXPECT_FALSE(ShowsWholeDate(format)) << format;
    // "d99" and the empty format count as whole dates because they end up as d3, which shows the
    // day.
    for (std::string_view format : {"d1", "d3", "d12", "d17", "d18", "d99", ""})
        EXPECT_TRUE(ShowsWholeDate(format)) << format;
}

} // namespace
