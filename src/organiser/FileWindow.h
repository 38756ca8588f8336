#pragma once
// An organiser window over data files it opens itself: the files it opened are closed on its way out, and where it
// was moved or sized to is kept for the next time.

#include "ui/WindowManager.h"

#include <string>

namespace organiser {

class FileWindow : public ui::WindowManager {
public:
    explicit FileWindow(std::string procedure) : WindowManager(std::move(procedure)) {}

protected:
    // Called once the window's files are open: Kill closes them then.
    void FilesOpened() { filesOpen_ = true; }
    virtual void CloseFiles() = 0;

    ui::Level Kill() override {
        // The window is done with its files first: a new record not saved gives its number back through them.
        const ui::Level level = WindowManager::Kill();
        if (filesOpen_)
            CloseFiles();
        filesOpen_ = false;
        return level;
    }

    ui::Level TakeWindowEvent() override {
        if (Event() == ui::event::Moved || Event() == ui::event::Sized)
            SaveWindowState();
        return WindowManager::TakeWindowEvent();
    }

private:
    bool filesOpen_ = false;
};

} // namespace organiser
