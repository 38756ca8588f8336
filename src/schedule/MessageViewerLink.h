#pragma once
// The hand-over of a message to the outside message viewer: a new MSGLINK row (title, message, sound file) and the
// viewer started with its id. The program binds it to the data file and the process launcher; tests record.

#include <string_view>

namespace engine {

class MessageViewerLink {
public:
    virtual ~MessageViewerLink() = default;
    // True when the row was added and the viewer started; otherwise the caller shows the message itself.
    virtual bool LaunchMessageViewer(std::string_view title, std::string_view message, std::string_view alarmFile) = 0;
};

} // namespace engine
