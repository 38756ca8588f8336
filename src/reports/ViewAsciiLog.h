#pragma once
// The event-log viewer "Event Log" (procedure ViewAsciiLog): the log's lines in a fixed-pitch list, read lazily so
// a log of millions of lines opens at once, lines written meanwhile added as they come, and a search down from the
// selected line, and printing through the report preview. It never changes the log, except that opening it with logging
// off writes one line saying so.

#include "common/EventLogSink.h"
#include "data/QvGlobals.h"
#include "reports/LogLineIndex.h"
#include "ui/WindowManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Ui {
class ViewAsciiLog;
}

namespace reports {

class LogLineModel;

inline constexpr std::string_view ViewAsciiLogProcedure = "ViewAsciiLog";
inline constexpr std::string_view EventLogFile = "QV98EVNT.LOG";
inline constexpr std::string_view LoggingDisabledLabel = "View Log - Logging disabled";
inline constexpr std::string_view LoggingDisabledText = "Logging is not enabled in configuration.";
inline constexpr std::string_view NotFoundTitle = "Search";
inline constexpr std::string_view NotFoundText = "Not found: ";
// The window opens on the first lines only: what a page shows is read before it opens, whatever the log's size; the
// rest is indexed a chunk at a time from its timer, so the window answers meanwhile.
inline constexpr std::size_t LogFirstLook = 64u << 10;
inline constexpr std::size_t LogIndexChunk = 8u << 20;

// Writes the one line that says logging is off, logging being off: it is switched on for that line only.
void NoteLoggingDisabled(data::QvGlobals& globals, engine::EventLogSink& log);

class ViewAsciiLog final : public ui::WindowManager {
public:
    // folder: where the log is (the data folder); log: where the note of disabled logging goes (none: no note).
    ViewAsciiLog(std::filesystem::path folder, engine::EventLogSink* log, data::QvGlobals& globals = data::globals());
    ~ViewAsciiLog() override;

    // The line the next search starts from: the selected one, or the first when none is selected.
    std::size_t SearchStart() const;
    // Searches down from SearchStart and selects the line found; false when none holds the text.
    bool Search(std::string_view text);

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    // Catches up with the log round by round while it is behind, else looks for new lines on the window's timer.
    void follow();

    std::filesystem::path folder_;
    engine::EventLogSink* log_;
    data::QvGlobals& g_;
    std::unique_ptr<Ui::ViewAsciiLog> form_;
    std::unique_ptr<LogLineIndex> index_;
    LogLineModel* model_ = nullptr;
    std::string lastSearch_;
    std::optional<std::size_t> lastFound_;
};

} // namespace reports
