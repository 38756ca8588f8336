#include "desktop/QtTrayIcon.h"

#include "desktop/AppIcons.h"

#include <QSystemTrayIcon>

namespace desktop {

QtTrayIcon::QtTrayIcon() : icon_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!handler_)
                             return;
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             handler_(TrayClick::LeftUp);
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             handler_(TrayClick::LeftDoubleClick);
                             break;
                         case QSystemTrayIcon::Context:
                             handler_(TrayClick::RightUp);
                             break;
                         default:
                             break;
                         }
                     });
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::add(const std::string& icon, const std::string& tip) {
    shownIcon_ = icon;
    icon_->setIcon(AppIcon(icon));
    icon_->setToolTip(QString::fromStdString(tip));
    icon_->show();
    return available();
}

// The tick sets the icon and tip every second, mostly to what they are: the desktop hears only of a change.
bool QtTrayIcon::setIcon(const std::string& icon) {
    if (icon != shownIcon_) {
        shownIcon_ = icon;
        icon_->setIcon(AppIcon(icon));
    }
    return icon_->isVisible();
}

// The tip goes as it is: a tray host over D-Bus takes it as a plain title, and an icon docked in an X tray shows it
// through the program's tool tip filter, which keeps markup-like text word for word.
bool QtTrayIcon::setTip(const std::string& tip) {
    const QString text = QString::fromStdString(tip);
    if (text != icon_->toolTip())
        icon_->setToolTip(text);
    return icon_->isVisible();
}

QString QtTrayIcon::givenTip() const {
    return icon_->toolTip();
}

bool QtTrayIcon::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayIcon::remove() {
    const bool was = icon_->isVisible();
    icon_->hide();
    return was;
}

} // namespace desktop
