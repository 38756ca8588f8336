/*
 * Turns requests about the main frame's title, tray, status bar and script control into calls on
 * the frame it refers to. The window is fetched anew on each call and may be absent: the title is
 * then empty and raising does nothing. The unlocked flag lives in the program's shared user lock,
 * and questions go through the common dialogs, while notices use a box kept between calls.
 */
#include "app/MainTickFrame.h"

#include "app/Main.h"
#include "app/UserLock.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui/RaisedWindows.h"

#include <QWidget>

#include <iostream>

namespace engine {

namespace {
// Zones count from 1, so this is the second of four; statusText reads the same zone setStatusText
// writes.
constexpr int StatusZone = 2;
} // namespace

std::string MainTickFrame::title() const {
    return frame_.Window() ? frame_.Window()->windowTitle().toStdString() : std::string();
}

void MainTickFrame::setTitle(std::string_view title) {
    if (frame_.Window())
        frame_.Window()->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
}

// A frame hidden in the tray counts as minimised too; with no window at all the answer is false.
bool MainTickFrame::minimised() const {
    const QWidget* window = frame_.Window();
    return window && (window->isMinimized() || !window->isVisible());
}

bool MainTickFrame::unlocked() const {
    return userLock().UnlockedForRun;
}

void MainTickFrame::endUnlocked() {
    userLock().UnlockedForRun = false;
}

std::string MainTickFrame::statusText() const {
    return frame_.StatusText(StatusZone);
}

void MainTickFrame::setStatusText(std::string_view text) {
    frame_.SetStatusText(StatusZone, text);
}

void MainTickFrame::setTrayTip(std::string_view tip) {
    frame_.Tray().ChangeTip(tip);
}

void MainTickFrame::setAnimation(std::string_view icon) {
    frame_.SetAnimation(icon);
}

void MainTickFrame::setScriptMarker(std::string_view marker, bool scriptControlEnabled) {
    frame_.SetScriptMarker(marker, scriptControlEnabled);
}

void MainTickFrame::clearScriptMarker() {
    frame_.SetScriptMarker({}, false);
}

void MainTickFrame::showIdleIcon() {
    frame_.ShowIdleIcon();
}

void MainTickFrame::showBusyIcon() {
    frame_.ShowBusyIcon();
}

// False does not simply forbid minimising to the tray: SyncTrayMode decides again from the NoTray
// option and the desktop's tray.
void MainTickFrame::allowMinimize(bool allow) {
    if (allow)
        frame_.Tray().AllowMinimize();
    else
        frame_.SyncTrayMode(); // not into a tray the desktop does not have
}

void MainTickFrame::restore() {
    frame_.Tray().Restore();
}

void MainTickFrame::bringToTop() {
    if (QWidget* window = frame_.Window()) {
        window->raise();
        // Raised by the program, the frame leaves the keyboard where the user types.
        if (!ui::RaisedByProgram::now())
            window->activateWindow();
    }
}

bool MainTickFrame::askYesNo(std::string_view text, std::string_view title) {
    return ui::dialogs().message(text, title, ui::Icon::Exclamation, ui::button::Yes | ui::button::No) ==
           ui::button::Yes;
}

void MainTickFrame::warn(std::string_view text, std::string_view title) {
    ui::dialogs().message(text, title, ui::Icon::Exclamation, ui::button::Ok);
}

// Returns without waiting for the user, unlike askYesNo. While a notice is still open, a second
// one replaces its title and text in the same box, so repeated notices do not pile up; closing the
// box deletes it.
void MainTickFrame::notify(std::string_view text, std::string_view title) {
    const QString caption = QString::fromUtf8(title.data(), qsizetype(title.size()));
    const QString body = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (!notice_) {
        notice_ = new QMessageBox(QMessageBox::Warning, caption, body, QMessageBox::Ok, frame_.Window());
        notice_->setAttribute(Qt::WA_DeleteOnClose);
        notice_->setWindowModality(Qt::NonModal);
        if (ui::RaisedByProgram::now())
            ui::ShowRaised(*notice_);
    }
    std::cerr << "velmora: " << title << ": " << text << '\n'; // also for a desktop that shows no windows
    notice_->setWindowTitle(caption);
    notice_->setText(body);
    notice_->show();
    notice_->raise();
}

bool MainTickFrame::closing() const {
    return ui::LogicalThreads::instance().current().closingDown();
}

// Covers writes since the last look, so a call right after a true answer reports only newer ones.
bool MainTickFrame::signalled() {
    return frame_.DataFolderChanged(ChangeWaitMs);
}

} // namespace engine
