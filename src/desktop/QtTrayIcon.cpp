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
    icon_->setIcon(AppIcon(icon));
    icon_->setToolTip(QString::fromStdString(tip));
    icon_->show();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayIcon::setIcon(const std::string& icon) {
    icon_->setIcon(AppIcon(icon));
    return icon_->isVisible();
}

bool QtTrayIcon::setTip(const std::string& tip) {
    icon_->setToolTip(QString::fromStdString(tip));
    return icon_->isVisible();
}

bool QtTrayIcon::remove() {
    const bool was = icon_->isVisible();
    icon_->hide();
    return was;
}

} // namespace desktop
