/*
 * Loads the wording of the report windows and messages from an ini file into one process-wide
 * object, with a default for each entry. The file is the one the caller names, or else the system
 * ini path, which SetReportSystemIni can change and a mutex guards. Texts are cut to fixed widths
 * as they are loaded, and a "|" in them stays until shownText makes it a line break.
 */
#include "print/ReportDisplayStrings.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"

#include <algorithm>
#include <mutex>

namespace print {

namespace {

// The widths of the variables the texts are kept in; most keep 64 characters.
constexpr std::size_t ShortWidth = 64;
// Used for the partial preview message alone.
constexpr std::size_t MediumWidth = 128;
constexpr std::size_t LongWidth = 255;
constexpr std::string_view DefaultSystemIni = "WIN.INI";

std::mutex systemIniMutex;
// Callers must hold systemIniMutex while they use the returned reference.
std::filesystem::path& systemIniPath() {
    static std::filesystem::path path{std::string(DefaultSystemIni)};
    return path;
}

} // namespace

ReportDisplayStrings& reportDisplayStrings() {
    static ReportDisplayStrings strings;
    return strings;
}

// Affects later loads that name no file; strings already loaded stay as they are.
void SetReportSystemIni(std::filesystem::path path) {
    std::lock_guard lock(systemIniMutex);
    systemIniPath() = std::move(path);
}

// Returns a copy, so the caller can use the path after the lock is released.
std::filesystem::path ReportSystemIni() {
    std::lock_guard lock(systemIniMutex);
    return systemIniPath();
}

void GetReportDisplayStrings(std::string_view iniFileName, std::string_view userText, std::string_view previewTitle,
                             std::string_view previewText) {
    const std::string_view name = runtime::clip(iniFileName);
    const runtime::IniFile ini(name.empty() ? ReportSystemIni() : std::filesystem::path(std::string(name)));
    // A fresh object supplies the built-in texts, so a second load does not fall back on what the
    // first one read.
    const ReportDisplayStrings defaults;
    ReportDisplayStrings& strings = reportDisplayStrings();
    // The width applies to whatever the lookup returns, so a fallback text is cut like one from
    // the file.
    auto read = [&](std::string& target, std::string_view entry, std::string_view fallback,
                    std::size_t width = ShortWidth) {
        target = std::string(runtime::fitUtf8(ini.get(DisplayStringsSection, entry, fallback), width));
    };
    read(strings.ProgWinTitlePrvw, "ProgWinTitlePrvw", defaults.ProgWinTitlePrvw);
    read(strings.ProgWinTitlePrnt, "ProgWinTitlePrnt", defaults.ProgWinTitlePrnt);
    read(strings.ProgWinPctText, "ProgWinPctText", defaults.ProgWinPctText);
    read(strings.ProgWinRecText, "ProgWinRecText", defaults.ProgWinRecText);
    // This entry and the two AskPrvwDialog ones fall back on the caller's arguments, not on
    // built-in texts, so they can change with each call.
    read(strings.ProgWinUsrText, "ProgWinUsrText", userText);
    read(strings.PrinterDlgTitle, "PrinterDlgTitle", defaults.PrinterDlgTitle);
    read(strings.AskPrvwDialogTitle, "AskPrvwDialogTitle", previewTitle);
    read(strings.AskPrvwDialogText, "AskPrvwDialogText", previewText);
    read(strings.CancelAreYouSureTitle, "CancelAreYouSureTitle", defaults.CancelAreYouSureTitle);
    read(strings.CancelAreYouSureText, "CancelAreYouSureText", defaults.CancelAreYouSureText);
    read(strings.CancelPrvwPartialTitle, "CancelPrvwPartialTitle", defaults.CancelPrvwPartialTitle);
    read(strings.CancelPrvwPartialText, "CancelPrvwPartialText", defaults.CancelPrvwPartialText, MediumWidth);
    read(strings.NoDfltPrtrTitle, "NoDfltPrtrTitle", defaults.NoDfltPrtrTitle);
    read(strings.NoDfltPrtrText, "NoDfltPrtrText", defaults.NoDfltPrtrText, LongWidth);
    read(strings.NothingToPrvwTitle, "NothingToPrvwTitle", defaults.NothingToPrvwTitle);
    read(strings.NothingToPrvwText, "NothingToPrvwText", defaults.NothingToPrvwText);
    read(strings.NothingToPrntTitle, "NothingToPrntTitle", defaults.NothingToPrntTitle);
    read(strings.NothingToPrntText, "NothingToPrntText", defaults.NothingToPrntText);
    read(strings.AsciiOutTitle, "AsciiOutTitle", defaults.AsciiOutTitle);
    read(strings.AsciiOutMasks, "AsciiOutMasks", defaults.AsciiOutMasks);
    read(strings.DynLblErrTitle, "DynLblErrTitle", defaults.DynLblErrTitle);
    read(strings.DynLblErrText1, "DynLblErrText1", defaults.DynLblErrText1);
    read(strings.DynLblErrText2, "DynLblErrText2", defaults.DynLblErrText2, ShortWidth);
}

// Swaps one character for another, so the length stays the same; "a| |b" becomes three lines, the
// middle one a single space.
std::string shownText(std::string_view text) {
    std::string shown(text);
    std::replace(shown.begin(), shown.end(), '|', '\n');
    return shown;
}

} // namespace print
