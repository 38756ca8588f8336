#pragma once
// The event log: one text line per event in QV98Evnt.LOG in the data folder, in fixed columns (date 12, time 10,
// label 32, text 128), written while logging is on (GLO:UseLog). Lines come from every thread; one writer puts them
// down whole, one at a time. A label or text is cut to its column and its line breaks become blanks, so one event
// is always one line. Texts registered as secret (passwords) never reach the file.
//
// The file is opened at the first line and closed after every 101st, so it does not stay open for a whole run of
// the program and other programs may move or read it in between.

#include "common/EventLogSink.h"
#include "data/QvGlobals.h"
#include "data/QvRecords.h"
#include "runtime/Clock.h"
#include "runtime/DataFile.h"
#include "runtime/FileManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The log date falls back on this picture when the user's does not fit its column or leaves out the day (a month or
// a year alone); the time is in this one.
inline constexpr std::string_view LogDateFallbackPicture = "d3";
inline constexpr std::string_view LogTimePicture = "t7";
// How a secret shows in the log.
inline constexpr std::string_view HiddenSecret = "*****";

// Whether a secret is hidden only as written or in any letter case (the lock password, which the lock takes so).
enum class SecretCase { Exact, Any };

// A text that no event log of this program may write, registered where no log is at hand (a user's password saved
// in its form): every log treats it as its own secrets.
void KeepOutOfEventLog(std::string_view secret, SecretCase letters = SecretCase::Exact);

class EventLog : public EventLogSink {
public:
    static constexpr int LinesPerOpen = 101;

    struct Settings {
        std::function<bool()> useLog;            // GLO:UseLog
        std::function<std::string()> dateFormat; // GLO:DateFormat

        // Both read from the program-wide variables as they stand at each line.
        static Settings of(const data::QvGlobals& globals);
    };

    // folder: the data folder. Without an opener a missing file is created on first use.
    EventLog(const std::filesystem::path& folder, const runtime::Clock& clock, Settings settings,
             runtime::FileOpener* opener = nullptr);
    ~EventLog() override;

    void WriteLog(std::string_view text, std::string_view label) override;
    bool writing() const override { return settings_.useLog && settings_.useLog(); }
    void closeLogFile() override;

    // A text that must never be written (a password): wherever it stands in a label or text, HiddenSecret is
    // written instead. Empty texts are ignored.
    void AddSecret(std::string_view secret, SecretCase letters = SecretCase::Exact);

    bool isOpen();

    // A secret as the log keeps it; the program-wide ones (KeepOutOfEventLog) are kept alike.
    struct Secret {
        std::string text; // upper-cased when any case hides it
        SecretCase letters;
        bool operator==(const Secret&) const = default;
    };
    static void addSecret(std::vector<Secret>& secrets, std::string_view secret, SecretCase letters);

private:
    bool openFile();
    std::string clean(std::string_view text) const;

    std::mutex mutex_;
    data::QV_LOG record_{};
    std::unique_ptr<runtime::DataFile> file_;
    const runtime::Clock& clock_;
    Settings settings_;
    runtime::FileOpener* opener_;
    int writes_ = 0;
    std::vector<Secret> secrets_;
};

} // namespace engine
