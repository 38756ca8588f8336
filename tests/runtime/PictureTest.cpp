/*
 * Checks how pictures, short layout codes such as @d2 or @n-10.2, turn dates, times, numbers and
 * text into display text and back. Tables pin exact results, and exhaustive loops then format each
 * day or minute and read it back. Both directions start from Picture::parse, and most calls get
 * cSettings() passed in, so they do not depend on the current settings. Unusable input raises no
 * error: formatting gives blank or a row of '#', and reading gives 0, which is why 0 is never a
 * real date or time.
 */
#include "runtime/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace runtime;

namespace {

// The C locale's forms and the default two-digit-year window, whatever the process has set.
const PictureSettings& cSettings() {
    static const PictureSettings settings;
    return settings;
}

std::string fmt(std::string_view picture, double value) {
    return Picture::parse(picture).format(value, cSettings());
}
double defmt(std::string_view picture, std::string_view text) {
    return Picture::parse(picture).deformat(text, cSettings());
}

// The fields run year, month, day, while makeDate takes month, day, year; mind the order when
// adding a row.
struct DateCase {
    const char* picture;
    int year, month, day;
    const char* text;
};

// 31 October 1959 was a Saturday and 5 March 2025 a Wednesday.
const DateCase kDateCases[] = {
    {"@d1", 1959, 10, 31, "10/31/59"},
    {"@d1", 2025, 3, 5, "3/05/25"},
    {"@d01", 2025, 3, 5, "03/05/25"},
    {"@d1-", 2025, 3, 5, "3-05-25"},
    {"D01-", 2025, 3, 5, "03-05-25"},
    {"@d2", 1959, 10, 31, "10/31/1959"},
    {"@d2", 2025, 3, 5, "3/05/2025"},
    {"@d3", 1959, 10, 31, "OCT 31,1959"},
    {"@d3", 2025, 3, 5, "MAR 5,2025"},
    {"@d03", 2025, 3, 5, "MAR 05,2025"},
    {"@d4", 1959, 10, 31, "October 31, 1959"},
    {"@d4", 2025, 3, 5, "March 5, 2025"},
    {"@d5", 1959, 10, 31, "31/10/59"},
    {"@d5", 2025, 3, 5, "5/03/25"},
    {"D05-", 2025, 3, 5, "05-03-25"},
    {"@d6", 1959, 10, 31, "31/10/1959"},
    {"@d6", 2025, 3, 5, "5/03/2025"},
    {"@d7", 1959, 10, 31, "31 OCT 59"},
    {"@d7", 2025, 3, 5, "5 MAR 25"},
    {"@d8", 1959, 10, 31, "31 OCT 1959"},
    {"@d8", 2025, 3, 5, "5 MAR 2025"},
    {"@d9", 1959, 10, 31, "59/10/31"},
    {"@d9", 2025, 3, 5, "25/03/05"},
    {"@d10", 1959, 10, 31, "1959/10/31"},
    {"D10-", 2025, 3, 5, "2025-03-05"},
    {"@d11", 1959, 10, 31, "591031"},
    {"@d11", 2025, 3, 5, "250305"},
    {"@d12", 1959, 10, 31, "19591031"},
    {"@d12", 2025, 3, 5, "20250305"},
    {"@d13", 1959, 10, 31, "10/59"},
    {"@d13", 2025, 3, 5, "3/25"},
    {"@d14", 1959, 10, 31, "10/1959"},
    {"@d15", 1959, 10, 31, "59/10"},
    {"@d16", 2025, 3, 5, "2025/03"},
    {"@d17", 1959, 10, 31, "10/31/59"},
    {"@d17", 2025, 3, 5, "03/05/25"},
    {"@d18", 1959, 10, 31, "Saturday October 31 1959"},
    {"@d18", 2025, 3, 5, "Wednesday March 5 2025"},
    {"@d17b", 2025, 3, 5, "03/05/25"},
    {"d3", 2025, 3, 5, "MAR 5,2025"},
};

// Pictures 13 to 16 show no day, so reading them back gives the first of the month: 5 March 2025
// shows as "3/25" under @d13 and returns as 1 March 2025.
bool monthOnly(const Picture& p) {
    return p.number() >= 13 && p.number() <= 16;
}

} // namespace

TEST(Picture, EveryDatePictureFormatsAndReadsBack) {
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.picture);
        const Picture p = Picture::parse(c.picture);
        ASSERT_EQ(p.kind(), PictureKind::Date);
        const std::int32_t day = makeDate(c.month, c.day, c.year);
        EXPECT_EQ(p.format(day, cSettings()), c.text);
        EXPECT_EQ(p.deformat(c.text, cSettings()), makeDate(c.month, monthOnly(p) ? 1 : c.day, c.year));
        EXPECT_LE(std::string_view(c.text).size(), p.width(cSettings()));
    }
}

TEST(Picture, EveryDayRoundTripsThroughEveryDatePicture) {
    // Two-digit years read back within the window 1950..2049, four-digit years anywhere.
    for (int n = 1; n <= 18; ++n) {
        // The forms are plain, with a leading zero, with a dash as separator, and with both: @d1,
        // @d01, @d1- and @d01-.
        for (const char* form : {"", "0", "-", "0-"}) {
            std::string text = "@d";
            if (form[0] == '0')
                text += '0';
            text += std::to_string(n);
            // Testing form[0] first keeps the empty form from being read past its terminator.
            if (form[0] == '-' || (form[0] && form[1] == '-'))
                text += '-';
            const Picture p = Picture::parse(text);
            ASSERT_TRUE(p.valid()) << text;
            // Formatting a day of 1801 tells whether the picture writes the full year. A two-digit
            // picture shows just "01" and could not return that year, so its range must stay
            // inside the hundred-year window.
            const std::string sample = p.format(makeDate(1, 1, 1801), cSettings());
            const bool fourDigits = sample.find("1801") != std::string::npos;
            const std::int32_t first = fourDigits ? makeDate(1, 1, 1801) : makeDate(1, 1, 1950);
            const std::int32_t last = fourDigits ? makeDate(12, 31, 2099) : makeDate(12, 31, 2049);
            for (std::int32_t day = first; day <= last; ++day) {
                const CivilDate c = civilDate(day);
                const std::int32_t expected = monthOnly(p) ? makeDate(c.month, 1, c.year) : day;
                const std::string shown = p.format(day, cSettings());
                // ASSERT ends the test at the first mismatch; with 72 pictures and tens of
                // thousands of days each, EXPECT could flood the log.
                ASSERT_EQ(p.deformat(shown, cSettings()), expected) << text << " " << shown;
                ASSERT_LE(shown.size(), p.width(cSettings())) << text;
            }
        }
    }
}

namespace {

struct TimeCase {
    const char* picture;
    int hour, minute, second;
    const char* text;
};

const TimeCase kTimeCases[] = {
    {"@t1", 9, 5, 30, "9:05"},         {"@t1", 17, 45, 0, "17:45"},    {"@t1", 0, 0, 0, "0:00"},
    {"@t01", 9, 5, 30, "09:05"},       {"@t2", 9, 5, 30, "905"},       {"@t2", 17, 45, 0, "1745"},
    {"@t02", 9, 5, 0, "0905"},         {"@t3", 9, 5, 30, "9:05AM"},    {"@t3", 17, 45, 0, "5:45PM"},
    {"@t3", 0, 0, 0, "12:00AM"},       {"@t3", 12, 0, 0, "12:00PM"},   {"@t03", 17, 45, 0, "05:45PM"},
    {"@t4", 9, 5, 30, "9:05:30"},      {"@t4", 17, 45, 0, "17:45:00"}, {"@t5", 9, 5, 30, "90530"},
    {"@t5", 0, 0, 0, "00000"},         {"t05", 9, 5, 30, "090530"},    {"@t6", 9, 5, 30, "9:05:30AM"},
    {"@t6", 23, 59, 59, "11:59:59PM"}, {"@t7", 9, 5, 30, "09:05"},     {"T7", 17, 45, 0, "17:45"},
    {"@t8", 9, 5, 30, "09:05:30"},     {"@t7b", 17, 45, 0, "17:45"},
};

// Pictures 4, 5, 6 and 8 show seconds, 7 does not. The test holds for numbers up to 8, the highest
// time picture.
bool showsSeconds(const Picture& p) {
    return p.number() >= 4 && p.number() != 7;
}

} // namespace

TEST(Picture, EveryTimePictureFormatsAndReadsBack) {
    for (const TimeCase& c : kTimeCases) {
        SCOPED_TRACE(c.picture);
        const Picture p = Picture::parse(c.picture);
        ASSERT_EQ(p.kind(), PictureKind::Time);
        // What a picture does not show is cut off, not rounded: 9:05:30.37 is "9:05" under @t1.
        // The 37 hundredths must leave no trace in the text, and the time read back has none.
        EXPECT_EQ(p.format(makeTime(c.hour, c.minute, c.second, 37), cSettings()), c.text);
        EXPECT_EQ(p.deformat(c.text, cSettings()), makeTime(c.hour, c.minute, showsSeconds(p) ? c.second : 0));
        EXPECT_LE(std::string_view(c.text).size(), p.width(cSettings()));
    }
    // The last hundredth of the day is still 23:59:59.
    EXPECT_EQ(fmt("@t4", kDay), "23:59:59");
}

TEST(Picture, EveryMinuteRoundTripsThroughEveryTimePicture) {
    for (int n = 1; n <= 8; ++n) {
        for (bool zero : {false, true}) {
            const Picture p = Picture::parse(std::string(zero ? "@t0" : "@t") + std::to_string(n));
            ASSERT_TRUE(p.valid());
            for (int minute = 0; minute < 24 * 60; ++minute) {
                // Seconds are added only where the picture shows them, since otherwise the round
                // trip could not return the same time.
                const std::int32_t t = makeTime(minute / 60, minute % 60, showsSeconds(p) ? 42 : 0);
                const std::string shown = p.format(t, cSettings());
                ASSERT_EQ(p.deformat(shown, cSettings()), t) << n << " " << shown;
            }
        }
    }
}

namespace {

struct NumberCase {
    const char* picture;
    double value;
    const char* text;
};

// The size counts grouping commas, the point and the sign. So 1234 needs five characters and
// overflows @n3, while 2025 just fills @n5. With @n-2b, 12 fits but -12 does not. A minus is
// written even if the picture has none, as with -1.5 under @n3. A leading zero in the size pads
// with zeros and turns grouping off.
const NumberCase kNumberCases[] = {
    {"@n3", 5, "  5"},
    {"@N3", 999, "999"},
    {"@n3", 1234, "###"},                       // too wide
    {"@n5", 2025, "2,025"},                     // grouped in thousands
    {"@n6", 1000, " 1,000"},                    //
    {"@n11", 1234567, "  1,234,567"},           //
    {"@n3", 1.5, "  2"},                        // rounded half away from zero
    {"@n3", -1.5, " -2"},                       //
    {"@n3", -0.4, "  0"},                       // no minus on a zero
    {"@n-2b", -3, "-3"},                        //
    {"@n-2b", 12, "12"},                        //
    {"@n-2b", -12, "##"},                       //
    {"@n-2b", 0, ""},                           // blank when zero
    {"@n1b", 1, "1"},                           //
    {"@n1", 0, "0"},                            //
    {"@n2", 5, " 5"},                           //
    {"n02", 9, "09"},                           // leading zeros, no grouping
    {"n07", 123, "0000123"},                    //
    {"@n04", 5, "0005"},                        //
    {"@n-04", -5, "-005"},                      //
    {"@n08", 1234567, "01234567"},              //
    {"@n-10.2", -1234.5, " -1,234.50"},         // decimals
    {"@n10.2", 2.675, "      2.68"},            // rounded as written, not as stored in binary
    {"@n10.2", -0.004, "      0.00"},           //
    {"@n5.2", 0.5, " 0.50"},                    //
    {"@n12.2", 1234567.891, "1,234,567.89"},    //
    {"@n14.2", -1234567.891, " -1,234,567.89"}, //
    {"@n10.2b", 0.001, ""},                     // zero once rounded
    {"@N30.9", 3.5, "                   3.500000000"},
};

} // namespace

TEST(Picture, NumberPicturesFormatAndReadBack) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(testing::Message() << c.picture << " " << c.value);
        const Picture p = Picture::parse(c.picture);
        ASSERT_EQ(p.kind(), PictureKind::Number);
        const std::string shown = p.format(c.value, cSettings());
        EXPECT_EQ(shown, c.text);
        // A number is padded to exactly the picture's size, and the overflow marks fill it too;
        // only a blanked zero gives empty text.
        EXPECT_EQ(shown.size(), shown.empty() ? 0 : p.size());
        // Neither '#' marks nor blank text carry the value any more, so both read as 0.
        if (shown.find('#') != std::string::npos || shown.empty()) {
            EXPECT_EQ(p.deformat(shown, cSettings()), 0);
        } else {
            const double scale = std::pow(10.0, p.places());
            // The magnitude is rounded and the sign put back, so halves go away from zero: -1.5
            // becomes 1.5, then 2, then -2. The 1e-9 lifts products that binary arithmetic leaves
            // a hair below a half. For 2.675 with two places the steps are about 267.5, then 268,
            // then 2.68.
            const double rounded = std::copysign(std::floor(std::fabs(c.value) * scale + 0.5 + 1e-9), c.value) / scale;
            EXPECT_DOUBLE_EQ(p.deformat(shown, cSettings()), rounded == 0 ? 0 : rounded);
        }
    }
}

TEST(Picture, NumbersReadFromText) {
    // A minus may lead or trail, and parentheses also mean negative. Grouping commas are skipped.
    // Text that is not wholly a number gives 0 instead of its readable start, so "12 34" is not 12
    // and "1e3" is not 1000.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 1,000 ", 1000}, {"-1,234.50", -1234.5},
        {"12-", -12},      {"(12)", -12},
        {"+5", 5},         {"3.7", 3.7},
        {".5", 0.5},       {"0007", 7},
        {"", 0},           {"   ", 0},
        {"abc", 0},        {"###", 0},
        {"1e3", 0},        {"1.2.3", 0},
        {"--5", 0},        {"12 34", 0},
        {"5,000.", 5000},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.value) << "'" << c.text << "'";
        // Reading through a picture must agree with readNumber. The values here have at most two
        // decimals, so the picture's own places cannot alter them.
        EXPECT_DOUBLE_EQ(defmt("@n-12.2", c.text), c.value) << "'" << c.text << "'";
    }
    EXPECT_EQ(plainNumber(12), "12");
    EXPECT_EQ(plainNumber(-3.5), "-3.5");
    EXPECT_EQ(plainNumber(0.1), "0.1");
    // Negative zero and NaN both come out as a plain "0", so neither "-0" nor "nan" reaches stored
    // or shown text.
    EXPECT_EQ(plainNumber(-0.0), "0");
    EXPECT_EQ(plainNumber(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(Picture, TextPicturesCutAtACharacterBoundary) {
    EXPECT_EQ(formatPicture("abcdefg", "@s5"), "abcde");
    EXPECT_EQ(formatPicture("ab", "@s5"), "ab");
    // The limit counts bytes. In UTF-8 é takes two, so the text has six, and a cut at five would
    // leave half a character; the cut moves back to four.
    EXPECT_EQ(formatPicture("aaaaé", "@s5"), "aaaa"); // é would be cut in half
    EXPECT_EQ(Picture::parse("@s5").deformatText("aaaaé"), "aaaa");
    EXPECT_EQ(Picture::parse("@S1000").format(std::string(1500, 'x')).size(), 1000u);
    EXPECT_EQ(formatPicture(12.5, "@s20"), "12.5");
    EXPECT_EQ(Picture::parse("@s20").width(), 20u);
    // Other pictures given text read it as a number first.
    EXPECT_EQ(Picture::parse("@n6").format("1000", cSettings()), " 1,000");
    // Text read through a number picture comes back in plain form, without commas or the trailing
    // zero.
    EXPECT_EQ(Picture::parse("@n-10.2").deformatText(" -1,234.50", cSettings()), "-1234.5");
}

TEST(Picture, ReadingBackIsLenientAboutSeparatorsAndYears) {
    const std::int32_t march1 = makeDate(3, 1, 2000);
    EXPECT_EQ(defmt("@d2", "3-1-2000"), march1);
    EXPECT_EQ(defmt("@d2", " 3 / 1 / 2000 "), march1);
    EXPECT_EQ(defmt("@d2", "03/01/00"), march1);      // a two-digit year under a four-digit picture
    EXPECT_EQ(defmt("@d1", "3/1/2000"), march1);      // and the other way round
    EXPECT_EQ(defmt("@d3", "mar 1,2000"), march1);    // month names in any case
    EXPECT_EQ(defmt("@d3", "March 1, 2000"), march1); // full or short
    EXPECT_EQ(defmt("@d4", "Mar 1 2000"), march1);    //
    EXPECT_EQ(defmt("@d18", "March 1 2000"), march1); // the weekday may be left out
    EXPECT_EQ(defmt("@d1", "1/1/49"), makeDate(1, 1, 2049));
    EXPECT_EQ(defmt("@d1", "1/1/50"), makeDate(1, 1, 1950));
    // Here the window for two-digit years starts at 2000 instead of 1950, so 99 becomes 2099 and 5
    // becomes 2005. A full year such as 1999 is left alone, even outside the window.
    const PictureSettings later(LocaleForms::cLocale(), 2000);
    EXPECT_EQ(Picture::parse("@d1").deformat("1/1/99", later), makeDate(1, 1, 2099));
    EXPECT_EQ(later.widenYear(5), 2005);
    EXPECT_EQ(later.widenYear(1999), 1999);

    EXPECT_EQ(defmt("@t1", "5:30pm"), makeTime(17, 30));
    EXPECT_EQ(defmt("@t1", "5:30 PM"), makeTime(17, 30));
    EXPECT_EQ(defmt("@t4", "9:30"), makeTime(9, 30)); // seconds may be left off
    // and given to a picture that shows none
    EXPECT_EQ(defmt("@t3", "17:00:00"), makeTime(17, 0));
    // Seconds that are typed are kept, though @t3 would not show them, and a PM mark is understood
    // by the 24-hour @t1 above.
    EXPECT_EQ(defmt("@t3", "5:00:30PM"), makeTime(17, 0, 30));
    EXPECT_EQ(defmt("@t1", "9:30:15"), makeTime(9, 30, 15));
    EXPECT_EQ(defmt("@t1", "9"), makeTime(9, 0));
    EXPECT_EQ(defmt("@t7", "00:00"), 1); // midnight is 1, not "no time"
    EXPECT_EQ(defmt("@t3", "12:00 am"), 1);
}

TEST(Picture, TextThatDoesNotFitReadsAsZero) {
    // Besides impossible dates such as 29 February 1900, which was no leap year, the rows cover
    // years outside 1801..9999, years of three digits and a month name under a numeric picture.
    // Pictures without separators need enough digits: "5910" is too short for @d11. With AM or PM
    // the hour must be 1 to 12, so both "13:00PM" and "0:30AM" fail. Left-over text spoils an
    // otherwise good date.
    const struct {
        const char* picture;
        const char* text;
    } cases[] = {
        {"@d2", ""},           {"@d17b", ""},         {"@d2", "xyz"},
        {"@d2", "13/01/2000"}, {"@d2", "0/01/2000"},  {"@d2", "02/30/2000"},
        {"@d2", "02/29/1900"}, {"@d2", "1/1/1800"},   {"@d2", "1/1/10000"},
        {"@d2", "1/1"},        {"@d2", "1/1/2000/5"}, {"@d2", "OCT 31,1959"},
        {"@d2", "1/1/200"},    {"@d3", "FOO 5,2000"}, {"@d3", "5,2000"},
        {"@d11", "5910"},      {"@d12", "195910311"}, {"@d13", "13/59"},
        {"@t1", ""},           {"@t1", "25:00"},      {"@t1", "12:60"},
        {"@t4", "12:00:60"},   {"@t1", "abc"},        {"@t3", "13:00PM"},
        {"@t3", "0:30AM"},     {"@t1", "5:30 AM PM"}, {"@t2", "12"},
        {"@t5", "1234"},       {"@t1", "9:30:00:00"}, {"@d2", "10/31/1959 garbage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defmt(c.picture, c.text), 0) << c.picture << " '" << c.text << "'";
    // Long input with many parts is refused, not overrun.
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "1/";
    EXPECT_EQ(defmt("@d2", many), 0);
}

TEST(Picture, OutOfRangeDatesAndTimesShowBlank) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values include NaN and 1e12, which do not fit a 32-bit integer. The range has to be
    // checked while the value is still a double, because converting such a value is undefined
    // behaviour.
    for (double day : {0.0, -1.0, 3.0, double(kLastDay) + 1, 1e12, -1e12, nan}) {
        EXPECT_EQ(fmt("@d2", day), "") << day;
        EXPECT_EQ(fmt("@d17b", day), "") << day;
    }
    EXPECT_EQ(fmt("@d2", kFirstDay), "1/01/1801");
    EXPECT_EQ(fmt("@d2", kLastDay), "12/31/9999");
    for (double time : {0.0, -1.0, double(kDay) + 1, 1e12, nan})
        EXPECT_EQ(fmt("@t4", time), "") << time;
    // Unlike dates and times, numbers that cannot be shown give '#' marks, so they are not
    // mistaken for an empty field.
    EXPECT_EQ(fmt("@n5", nan), "#####");
    EXPECT_EQ(fmt("@n5", std::numeric_limits<double>::infinity()), "#####");
    EXPECT_EQ(fmt("@n5", 1e300), "#####");
}

TEST(Picture, UnknownPicturesGiveBlankAndZero) {
    // The list covers missing or zero numbers, numbers past the known range, repeated or misplaced
    // suffixes, blanks inside the picture, and decimals that leave no room, as in @n3.3. An
    // invalid picture stays callable and answers with blank, 0 or width 0.
    for (const char* text : {"",    "@",   "@x5",  "@d",      "@d0",  "@d19",  "@d1bb", "@d1x",  "@d1--", "@t",
                             "@t0", "@t9", "@t1-", "@n",      "@n0",  "@n-",   "@n65",  "@n3.3", "@n5.",  "@n5.2.1",
                             "@s",  "@s0", "@s5b", "@s70000", "@p##", "@k###", "@n3 b", "@d 1"}) {
        const Picture p = Picture::parse(text);
        EXPECT_FALSE(p.valid()) << "'" << text << "'";
        EXPECT_EQ(p.format(72768.0, cSettings()), "") << text;
        EXPECT_EQ(p.format("abc", cSettings()), "") << text;
        EXPECT_EQ(p.deformat("3/22/2000", cSettings()), 0) << text;
        EXPECT_EQ(p.deformatText("abc", cSettings()), "") << text;
        EXPECT_EQ(p.width(cSettings()), 0u) << text;
    }
    // Blanks around a picture and the case of its letters do not matter. The '@' may be left out
    // too, and equality looks at the parsed meaning, not at the spelling.
    EXPECT_TRUE(Picture::parse("  @D17B ").valid());
    EXPECT_EQ(Picture::parse("d17"), Picture::parse("@D17"));
}

TEST(Picture, WidthIsTheLongestText) {
    // The widths come from the longest text possible: "12/31/25" has 8 characters and "12:00AM"
    // has 7. A number picture's width is simply its size.
    EXPECT_EQ(Picture::parse("@d1").width(cSettings()), 8u);
    EXPECT_EQ(Picture::parse("@d4").width(cSettings()), 18u); // September 30, 2025
    EXPECT_EQ(Picture::parse("@t3").width(cSettings()), 7u);
    EXPECT_EQ(Picture::parse("@n-10.2").width(cSettings()), 10u);
}
