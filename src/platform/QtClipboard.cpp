#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QtClipboard::QtClipboard() : clipboard_(QGuiApplication::clipboard()) {
    changed_ = QObject::connect(clipboard_, &QClipboard::dataChanged, [this] { stale_ = true; });
}

QtClipboard::~QtClipboard() {
    QObject::disconnect(changed_);
}

std::string QtClipboard::text() {
    if (stale_) {
        text_ = clipboard_->text(QClipboard::Clipboard).toStdString();
        stale_ = false;
    }
    return text_;
}

} // namespace platform
