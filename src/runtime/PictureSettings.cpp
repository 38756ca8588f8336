/*
 * Turns a locale's date and time patterns into the four compiled layouts the pictures read, and
 * widens two-digit years. LocaleForms gathers raw patterns and names from libc, with helpers that
 * cut the seconds from the time and the time from the full date. The PictureSettings constructor
 * compiles each pattern and swaps in the C locale's where one does not fit. A process-wide atomic
 * pointer holds the settings in use: setCurrent publishes a copy, and current() reads it without
 * taking the lock.
 */
#include "runtime/PictureSettings.h"

#include <atomic>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <vector>

namespace runtime {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not expanded again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool isTimeDirective(char c) {
    return std::string_view("HIklMSpPZzTRrs").find(c) != std::string_view::npos;
}

// The time format without its seconds: "%H:%M:%S" -> "%H:%M", "%I:%M:%S %p" -> "%I:%M %p".
std::string withoutSeconds(std::string pattern) {
    // %T and %r hide their seconds inside one directive; unless they are spelled out first, the
    // search for %S misses them.
    replaceAll(pattern, "%T", "%H:%M:%S");
    replaceAll(pattern, "%r", "%I:%M:%S %p");
    const std::size_t at = pattern.find("%S");
    if (at == std::string::npos)
        return pattern;
    std::size_t start = at;
    // The separator goes with the seconds: in "%H:%M:%S" start moves from 6 to 5 and three
    // characters are erased.
    while (start > 0 && (pattern[start - 1] == ':' || pattern[start - 1] == '.'))
        --start;
    pattern.erase(start, at + 2 - start);
    return pattern;
}

// The full date form without its time and zone, names written out: "%a %b %e %H:%M:%S %Z %Y" -> "%A %B %-d %Y".
std::string longDateOf(std::string_view full) {
    std::string out;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] != '%' || i + 1 >= full.size()) {
            out += full[i];
            continue;
        }
        // Flags such as the "-" in "%-d" stand between the percent sign and the letter. A
        // directive copied unchanged keeps them; a rewritten one (%a, %b, %h, %e) loses them.
        std::size_t j = i + 1;
        while (j < full.size() && std::string_view("-_0^").find(full[j]) != std::string_view::npos)
            ++j;
        if (j >= full.size())
            break;
        const char d = full[j];
        if (isTimeDirective(d)) {
            while (j + 1 < full.size() && (full[j + 1] == ':' || full[j + 1] == '.'))
                ++j;
        } else if (d == 'a') {
            out += "%A";
        } else if (d == 'b' || d == 'h') {
            out += "%B";
        } else if (d == 'e') {
            out += "%-d";
        } else {
            out.append(full.substr(i, j + 1 - i));
        }
        i = j;
    }
    // The blanks the time left behind.
    std::string tidy;
    for (char c : out)
        if (c != ' ' || (!tidy.empty() && tidy.back() != ' '))
            tidy += c;
    while (!tidy.empty() && tidy.back() == ' ')
        tidy.pop_back();
    return tidy;
}

DateTimeLayout layoutOr(const std::string& pattern, const std::string& fallback, bool date) {
    // A date picture takes date fields only and a time picture time fields only, so a pattern that
    // compiles but mixes both is replaced too. The fallback must compile, since its result is
    // dereferenced at once.
    auto layout = DateTimeLayout::compile(pattern);
    if (layout && (date ? layout->hasDateFields() && !layout->hasTimeFields()
                        : layout->hasTimeFields() && !layout->hasDateFields()))
        return *layout;
    return *DateTimeLayout::compile(fallback);
}

std::atomic<const PictureSettings*> currentSettings{nullptr};

} // namespace

LocaleForms LocaleForms::cLocale() {
    return {};
}

LocaleForms LocaleForms::fromEnvironment() {
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc)
        return cLocale();
    auto item = [loc](nl_item it) { return std::string(nl_langinfo_l(it, loc)); };
    LocaleForms forms;
    forms.shortDate = item(D_FMT);
    forms.longTime = item(T_FMT);
    forms.shortTime = withoutSeconds(forms.longTime);
    const std::string full = item(_DATE_FMT);
    if (!full.empty())
        forms.longDate = longDateOf(full);
    for (int i = 0; i < 12; ++i) {
        forms.names.months[i] = item(static_cast<nl_item>(MON_1 + i));
        forms.names.monthAbbrs[i] = item(static_cast<nl_item>(ABMON_1 + i));
    }
    for (int i = 0; i < 7; ++i) {
        forms.names.weekdays[i] = item(static_cast<nl_item>(DAY_1 + i));
        forms.names.weekdayAbbrs[i] = item(static_cast<nl_item>(ABDAY_1 + i));
    }
    forms.names.am = item(AM_STR);
    forms.names.pm = item(PM_STR);
    // The item lambda has copied every string, so nothing in forms points into loc once it is
    // freed.
    freelocale(loc);
    return forms;
}

PictureSettings::PictureSettings(LocaleForms forms, int centuryStart)
    : forms_(std::move(forms)), centuryStart_(centuryStart) {
    const LocaleForms c = LocaleForms::cLocale();
    shortDate_ = layoutOr(forms_.shortDate, c.shortDate, true);
    longDate_ = layoutOr(forms_.longDate, c.longDate, true);
    shortTime_ = layoutOr(forms_.shortTime, c.shortTime, false);
    longTime_ = layoutOr(forms_.longTime, c.longTime, false);
}

int PictureSettings::widenYear(int year) const {
    if (year < 0 || year > 99)
        return year;
    const int base = centuryStart_ % 100;
    // With 1950, year 7 gives (7 - 50 + 100) % 100 = 57 and so 2007; the added 100 keeps the
    // dividend from going negative.
    return centuryStart_ + (year - base + 100) % 100;
}

const PictureSettings& PictureSettings::current() {
    // The acquire pairs with the release in setCurrent, so a reader that sees the pointer also
    // sees the finished object behind it.
    if (const PictureSettings* p = currentSettings.load(std::memory_order_acquire))
        return *p;
    static const PictureSettings defaults;
    return defaults;
}

void PictureSettings::setCurrent(const PictureSettings& settings) {
    // Every object ever set stays alive, so a reference another thread still holds never dangles.
    static std::mutex mutex;
    // The vector is never deleted, so the settings outlive static destruction too; when it grows
    // it moves the owning pointers, not the objects readers refer to.
    static auto* kept = new std::vector<std::unique_ptr<PictureSettings>>;
    std::lock_guard lock(mutex);
    kept->push_back(std::make_unique<PictureSettings>(settings));
    currentSettings.store(kept->back().get(), std::memory_order_release);
}

} // namespace runtime
