#pragma once
// Pictures: how a value is shown as text and read back from text. A picture is written with or without its "@",
// in either case, and parsed once into a small value.
//
// Dates, @d<n>[-][b] with n 1..18, for 31 October 1959 and 5 March 2025:
//   @d1  m/dd/yy      10/31/59  3/05/25        @d10 yyyy/mm/dd  1959/10/31
//   @d2  m/dd/yyyy    10/31/1959               @d11 yymmdd      591031
//   @d3  MMM d,yyyy   OCT 31,1959  MAR 5,2025  @d12 yyyymmdd    19591031
//   @d4  Month d, yyyy  October 31, 1959       @d13 m/yy        10/59
//   @d5  d/mm/yy      31/10/59  5/03/25        @d14 m/yyyy      10/1959
//   @d6  d/mm/yyyy    31/10/1959               @d15 yy/mm       59/10
//   @d7  d MMM yy     31 OCT 59                @d16 yyyy/mm     1959/10
//   @d8  d MMM yyyy   31 OCT 1959              @d17 the locale's short date, @d18 its long date
//   @d9  yy/mm/dd     59/10/31
// The leading number has no leading zero unless the picture starts "@d0" ("@d01" gives 03/05/25); "-" after the
// number writes hyphens for the slashes ("@d10-" gives 1959-10-31). Month-and-year pictures read back as the 1st.
// Month names are English; @d17/@d18 use the locale's names.
//
// Times, @t<n>[b] with n 1..8, for 9:05:30 and 17:45:00:
//   @t1 h:mm  9:05  17:45        @t4 h:mm:ss  9:05:30        @t7 the locale's short time
//   @t2 hmm   905   1745         @t5 hmmss    90530          @t8 its long time
//   @t3 h:mmXM  9:05AM  5:45PM   @t6 h:mm:ssXM  9:05:30AM
// "@t0<n>" writes the hour with a leading zero ("@t05" gives 090530). A time picture that shows no seconds (@t1,
// @t3, @t7) still reads a time given with them ("17:00:30" under @t3 is 17:00:30).
//
// Numbers, @n[-][0]<size>[.<places>][b]: right-aligned in size characters, thousands grouped with commas, rounded
// half away from zero to places decimals; a leading 0 fills with zeros instead of blanks and groups nothing
// ("@n02" gives 09). The "-" marks a picture meant for negative values; a negative value shows its minus sign under
// every picture. A value too wide for the picture shows as size "#" characters.
//
// Text, @s<size>: the text cut to size bytes at a character boundary.
//
// A trailing b shows zero as an empty text. A date outside 1801..9999 (date 0 included) and a time outside
// 1..8640000 (time 0 included) show as an empty text under every picture.
//
// Reading back (deformat) gives 0 (an empty text for @s) for a text that does not fit the picture, and for every
// text under a picture that is not valid. Two-digit years are read within the settings' hundred-year window.

#include "runtime/PictureSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

enum class PictureKind : std::uint8_t { Invalid, Date, Time, Number, String };

class Picture {
public:
    static constexpr int kMaxNumberSize = 64;
    static constexpr int kMaxPlaces = 30;
    static constexpr std::uint32_t kMaxStringSize = 65535;

    Picture() = default; // not valid

    static Picture parse(std::string_view text);

    PictureKind kind() const { return kind_; }
    bool valid() const { return kind_ != PictureKind::Invalid; }
    int number() const { return number_; } // n of @d<n> and @t<n>
    bool blankWhenZero() const { return blank_; }
    std::uint32_t size() const { return size_; } // @n and @s
    int places() const { return places_; }

    // The widest text this picture can give (bytes).
    std::size_t width(const PictureSettings& settings = PictureSettings::current()) const;

    // A date picture takes the value as a day number, a time picture as a time, a text picture as its plain number.
    std::string format(double value, const PictureSettings& settings = PictureSettings::current()) const;
    // A text picture takes the text; the others read it as a plain number first.
    std::string format(std::string_view text, const PictureSettings& settings = PictureSettings::current()) const;
    std::string format(const char* text, const PictureSettings& settings = PictureSettings::current()) const {
        return format(std::string_view(text), settings);
    }

    // The day number, time or number the text shows; for a text picture, the text read as a plain number.
    double deformat(std::string_view text, const PictureSettings& settings = PictureSettings::current()) const;
    // The text a text picture keeps (cut to its size); for the other kinds, the plain text of deformat's value.
    std::string deformatText(std::string_view text, const PictureSettings& settings = PictureSettings::current()) const;

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    const DateTimeLayout* layout(const PictureSettings& settings) const;
    std::string formatNumber(double value) const;
    double deformatNumber(std::string_view text) const;

    PictureKind kind_ = PictureKind::Invalid;
    std::uint8_t number_ = 0;
    std::uint8_t places_ = 0;
    bool blank_ = false;
    bool zero_ = false;   // @d0.., @t0.., @n0..
    bool hyphen_ = false; // @d..-
    bool sign_ = false;   // @n-..
    std::uint32_t size_ = 0;
};

// A number as plain text: "12", "-3.5", "0.1"; at most 15 significant digits.
std::string plainNumber(double value);
// A plain number read from text: blanks around it, a sign, digits with grouping commas, one decimal point; 0 for any
// other text.
double readNumber(std::string_view text);

// One-off forms for callers that hold the picture as text.
std::string formatPicture(double value, std::string_view picture);
std::string formatPicture(std::string_view text, std::string_view picture);
double deformatPicture(std::string_view text, std::string_view picture);

} // namespace runtime
