#pragma once
// The outside message viewer's hand-over over the data files: a new MSGLINK row numbered one above the highest, then
// "QVMsg.EXE ID=" + its number started without waiting. MSGLINK is opened for each hand-over and closed after it.

#include "data/QvFileSet.h"
#include "engine/MessageViewerLink.h"
#include "engine/ProgramStarter.h"

namespace engine {

class MsgLinkViewer final : public MessageViewerLink {
public:
    MsgLinkViewer(data::QvFileSet& files, ProgramStarter& starter) : files_(files), starter_(starter) {}

    bool LaunchMessageViewer(std::string_view title, std::string_view message, std::string_view alarmFile) override;

private:
    data::QvFileSet& files_;
    ProgramStarter& starter_;
};

} // namespace engine
