/*
 * Stores the message as a MSGLINK row and starts the viewer with that row's ID, answering true
 * only when both steps succeed.
 */
#include "engine/MsgLinkViewer.h"

#include "engine/CompanionPrograms.h"
#include "runtime/FixedText.h"

namespace engine {

bool MsgLinkViewer::LaunchMessageViewer(std::string_view title, std::string_view message, std::string_view alarmFile) {
    data::QvFileManager<data::MSGLINK>& access = files_.Access<data::MSGLINK>();
    if (access.Open() != runtime::Level::Benign)
        return false;
    access.File().clear();
    data::MSGLINK& link = access.record();
    runtime::setText(link.Title, title);
    runtime::setText(link.Message, message);
    runtime::setText(link.AlarmFile, alarmFile);
    bool started = false;
    // The insert comes first because the command line carries the row's ID; when it fails, no
    // viewer is started.
    if (access.TryInsert() == runtime::Level::Benign)
        started = starter_.RunWithoutWaiting(MessageViewerCommand(link.ID)) == platform::kErrorSuccess;
    access.Close();
    return started;
}

} // namespace engine
