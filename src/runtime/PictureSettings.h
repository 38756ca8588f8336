#pragma once
// What the pictures take from outside: the locale's date and time forms (pictures @d17, @d18, @t7, @t8) and the
// window that widens two-digit years. The program sets them once from the user's environment; tests pass their own.

#include "runtime/DateTimeLayout.h"

#include <string>

namespace runtime {

// The locale's forms as strftime-style patterns, and the names they use.
struct LocaleForms {
    std::string shortDate = "%m/%d/%y";
    std::string longDate = "%A %B %-d %Y";
    std::string shortTime = "%H:%M";
    std::string longTime = "%H:%M:%S";
    DateTimeNames names = DateTimeNames::english();

    // The forms of the C locale (the values above).
    static LocaleForms cLocale();
    // The forms of the environment's LC_TIME (LC_ALL, LC_TIME, LANG): its date and time formats and its names. The
    // short time is its time format without the seconds; the long date is its full date form without the time,
    // with names written out.
    static LocaleForms fromEnvironment();
};

class PictureSettings {
public:
    // Two-digit years are read into the hundred years from centuryStart: with 1950, "49" is 2049 and "50" is 1950.
    static constexpr int kDefaultCenturyStart = 1950;

    explicit PictureSettings(LocaleForms forms = LocaleForms::cLocale(), int centuryStart = kDefaultCenturyStart);

    const LocaleForms& forms() const { return forms_; }
    int centuryStart() const { return centuryStart_; }
    // The year a two-digit year stands for (a year of more digits is returned as it is).
    int widenYear(int year) const;

    // The layouts of @d17, @d18, @t7 and @t8. A locale pattern the pictures cannot follow is replaced by the C
    // locale's pattern for the same picture.
    const DateTimeLayout& shortDate() const { return shortDate_; }
    const DateTimeLayout& longDate() const { return longDate_; }
    const DateTimeLayout& shortTime() const { return shortTime_; }
    const DateTimeLayout& longTime() const { return longTime_; }

    // The settings the pictures use when a caller names none. Safe to read from any thread; set it at start-up.
    static const PictureSettings& current();
    static void setCurrent(const PictureSettings& settings);

private:
    LocaleForms forms_;
    int centuryStart_;
    DateTimeLayout shortDate_;
    DateTimeLayout longDate_;
    DateTimeLayout shortTime_;
    DateTimeLayout longTime_;
};

} // namespace runtime
