#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QtClipboard::QtClipboard() : clipboard_(QGuiApplication::clipboard()) {
    changed_ = QObject::connect(clipboard_, &QClipboard::dataChanged, [this] { stale_ = true; });
}

bool QtClipboard::available() {
    return QGuiApplication::instance() != nullptr;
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

void QtClipboard::setText(std::string_view text) {
    clipboard_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())), QClipboard::Clipboard);
    stale_ = true; // read back as the toolkit keeps it, whether or not it reported the change
}

} // namespace platform
