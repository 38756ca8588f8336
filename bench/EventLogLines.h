#pragma once
// An event log of as many lines as asked for in a data folder, each as the program writes it: the first line comes
// from the program's own writer, the others follow its layout with their own labels and texts.

#include "common/EventLog.h"
#include "data/QvGlobals.h"
#include "data/QvRecords.h"
#include "runtime/FixedClock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace benchdata {

inline std::filesystem::path eventLogFile(const std::filesystem::path& folder) {
    return folder / std::string(data::QV_LOG::Declaration.physicalName);
}

// The last line's text is lastText.
inline void writeEventLog(const std::filesystem::path& folder, int lines, std::string_view lastText) {
    data::QvGlobals globals;
    globals.GLO.UseLog = 1;
    runtime::FixedClock clock{72768, 4320001};
    {
        engine::EventLog log(folder, clock, engine::EventLog::Settings::of(globals));
        log.WriteLog("Started", "Velmora 2000");
        log.closeLogFile();
    }
    std::string first;
    {
        std::ifstream in(eventLogFile(folder));
        std::getline(in, first);
    }
    if (first.size() < 22) {
        std::fprintf(stderr, "the event log wrote no line in %s\n", folder.c_str());
        std::abort();
    }
    const std::string stamp = first.substr(0, 22);
    std::ofstream out(eventLogFile(folder), std::ios::binary | std::ios::app);
    const std::string last(lastText);
    char line[256];
    for (int i = 2; i <= lines; ++i) {
        std::snprintf(line, sizeof line, "%s%-32s%s %d\r\n", stamp.c_str(), i % 7 ? "Run Program" : "Message",
                      i == lines ? last.c_str() : "Backup of the day finished, task", i);
        out << line;
    }
}

} // namespace benchdata
