/*
 * Checks the date and time pictures whose layout comes from the locale, @d17, @d18, @t7 and @t8.
 * Hand-built LocaleForms go into PictureSettings, which are then passed to format, deformat and
 * width, so most tests need no locale installed on the machine. The last two tests touch state of
 * the whole process, the environment and the current settings, and put it back.
 */
#include "runtime/Picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace runtime;

namespace {

// The empty am and pm do no harm here because both time layouts use the 24-hour %H. The "%-d"
// writes the day without a leading zero.
LocaleForms german() {
    LocaleForms f;
    f.shortDate = "%d.%m.%Y";
    f.longDate = "%A, %-d. %B %Y";
    f.shortTime = "%H:%M";
    f.longTime = "%H:%M:%S";
    f.names.months = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    f.names.monthAbbrs = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    f.names.weekdays = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    f.names.weekdayAbbrs = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    f.names.am = "";
    f.names.pm = "";
    return f;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The name is kept as a bare pointer, so it must outlive the object; a string literal does.
    // The old value is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which differs from set but empty, so
        // it is removed again.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(PictureLocale, LocalePicturesFollowTheSettings) {
    const PictureSettings de(german());
    const std::int32_t day = makeDate(3, 5, 2025); // a Wednesday
    const std::int32_t time = makeTime(17, 45, 9);
    const struct {
        const char* picture;
        double value;
        const char* text;
    } cases[] = {
        {"@d17", double(day), "05.03.2025"},
        {"@d18", double(day), "Mittwoch, 5. März 2025"},
        {"@t7", double(time), "17:45"},
        {"@t8", double(time), "17:45:09"},
    };
    for (const auto& c : cases) {
        const Picture p = Picture::parse(c.picture);
        EXPECT_EQ(p.format(c.value, de), c.text);
        // @t7 shows no seconds, so 17:45:09 comes back as 17:45:00.
        const double back = p.kind() == PictureKind::Time && p.number() == 7 ? makeTime(17, 45) : c.value;
        EXPECT_EQ(p.deformat(c.text, de), back) << c.picture;
    }
    // The fixed pictures keep their English names whatever the locale.
    EXPECT_EQ(Picture::parse("@d4").format(day, de), "March 5, 2025");
    // The longest text joins the longest weekday, the longest month and a two-digit day. It need
    // not be a real date.
    EXPECT_EQ(Picture::parse("@d18").width(de), std::string_view("Donnerstag, 30. September 2025").size());
}

TEST(PictureLocale, WordsOfTheLayoutAndTwelveHourTimes) {
    LocaleForms es;
    es.longDate = "%-d de %B de %Y";
    // Just March is replaced; the other names keep their defaults, which is why %p still writes
    // PM.
    es.names.months[2] = "marzo";
    es.shortTime = "%I:%M %p";
    const PictureSettings settings(es);
    const std::int32_t day = makeDate(3, 5, 2025);
    EXPECT_EQ(Picture::parse("@d18").format(day, settings), "5 de marzo de 2025");
    EXPECT_EQ(Picture::parse("@d18").deformat("5 de marzo de 2025", settings), day);
    // The literal words of a layout are written when formatting but may be missing when reading.
    EXPECT_EQ(Picture::parse("@d18").deformat("5 marzo 2025", settings), day);
    EXPECT_EQ(Picture::parse("@d18").deformat("5 de March de 2025", settings), day); // English names are understood
    EXPECT_EQ(Picture::parse("@t7").format(makeTime(17, 45), settings), "05:45 PM");
    EXPECT_EQ(Picture::parse("@t7").deformat("05:45 PM", settings), makeTime(17, 45));
}

TEST(PictureLocale, PatternsThePicturesCannotFollowFallBackToTheCLocale) {
    LocaleForms odd;
    odd.shortDate = "%Q/%m";      // unknown directive
    odd.longDate = "%H:%M";       // a time where a date belongs
    odd.shortTime = "%d.%m.";     // a date where a time belongs
    odd.longTime = "%H:%M:%S %Z"; // a zone the pictures do not write
    // Each of the four layouts is unusable in its own way, and each is replaced by its own C form.
    const PictureSettings settings(odd);
    const std::int32_t day = makeDate(3, 5, 2025);
    EXPECT_EQ(Picture::parse("@d17").format(day, settings), "03/05/25");
    EXPECT_EQ(Picture::parse("@d18").format(day, settings), "Wednesday March 5 2025");
    EXPECT_EQ(Picture::parse("@t7").format(makeTime(8, 5), settings), "08:05");
    EXPECT_EQ(Picture::parse("@t8").format(makeTime(8, 5), settings), "08:05:00");
}

TEST(PictureLocale, TheCLocaleEnvironmentGivesTheDefaultForms) {
    // LC_ALL takes precedence over LANG and the single LC_ variables, so setting it alone is
    // enough.
    ScopedEnv all("LC_ALL", "C");
    const LocaleForms env = LocaleForms::fromEnvironment();
    const LocaleForms c = LocaleForms::cLocale();
    EXPECT_EQ(env.shortDate, c.shortDate);
    EXPECT_EQ(env.longDate, c.longDate);
    EXPECT_EQ(env.shortTime, c.shortTime);
    EXPECT_EQ(env.longTime, c.longTime);
    EXPECT_EQ(env.names.months, c.names.months);
    EXPECT_EQ(env.names.weekdayAbbrs, c.names.weekdayAbbrs);
    EXPECT_EQ(env.names.am, "AM");
}

TEST(PictureLocale, CurrentSettingsServeCallersThatNameNone) {
    const std::int32_t day = makeDate(3, 5, 2025);
    PictureSettings::setCurrent(PictureSettings(german()));
    EXPECT_EQ(formatPicture(day, "@d17"), "05.03.2025");
    EXPECT_EQ(deformatPicture("05.03.2025", "@d17"), day);
    // The current settings outlive the test, so without this reset later tests in the same process
    // would see German forms.
    PictureSettings::setCurrent(PictureSettings());
    EXPECT_EQ(formatPicture(day, "@d17"), "03/05/25");
}
