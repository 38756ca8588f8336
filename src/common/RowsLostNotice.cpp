#include "common/RowsLostNotice.h"

#include "runtime/FileNames.h"
#include "runtime/UpgradeLayer.h"
#include "ui/RaisedWindows.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace engine {

bool TellRowsLost(const std::filesystem::path& dataFolder, EventLogSink& log, ui::Dialogs& dialogs) {
    const std::filesystem::path notice =
        runtime::resolveNoCase(dataFolder, std::string(runtime::UpgradeLayer::RowsLostNotice));
    std::ifstream in(notice, std::ios::binary);
    if (!in)
        return false;
    std::string told(std::istreambuf_iterator<char>(in), {});
    in.close();
    while (!told.empty() && (told.back() == '\n' || told.back() == '\r'))
        told.pop_back();
    const std::string text = std::string(RowsLostIntro) + "\n\n" + told;
    // A line of the log holds little: each line of the notice (a file, a table's rows, the damaged copy) is one.
    std::istringstream lines(told);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            log.WriteLog(line, RowsLostLabel);
    // It only informs: raised as the program raises its boxes, it holds nothing up (a start at login with nobody at
    // the screen runs its due tasks meanwhile).
    const ui::RaisedByProgram raised;
    dialogs.notify(text, RowsLostCaption, ui::Icon::Exclamation);
    std::error_code ignored;
    std::filesystem::remove(notice, ignored);
    return true;
}

} // namespace engine
