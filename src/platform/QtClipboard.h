#pragma once
// The system clipboard through the GUI toolkit (its CLIPBOARD selection on X11). Reading another program's text is a
// round trip to that program, so the text is read again only after the toolkit reported a change; until then the
// text read last answers. Lives on the GUI thread, after the application object was made.

#include "platform/Clipboard.h"

#include <QMetaObject>

#include <string>
#include <string_view>

class QClipboard;

namespace platform {

class QtClipboard final : public Clipboard {
public:
    // Needs the application object (see available()).
    QtClipboard();
    ~QtClipboard() override;

    // Whether there is a desktop clipboard to use: the program runs with its application object.
    static bool available();
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    std::string text() override;
    void setText(std::string_view text) override;

private:
    QClipboard* clipboard_;
    QMetaObject::Connection changed_;
    bool stale_ = true;
    std::string text_;
};

} // namespace platform
