#pragma once
// A window as the user sees it, saved as <name>.png in the folder VELMORA_SCREENSHOTS names, to be looked at;
// nothing when the variable is not set.

#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace testsupport {

inline void saveScreenshot(QWidget* window, const std::string& name) {
    if (const char* folder = std::getenv("VELMORA_SCREENSHOTS"); folder && window)
        window->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

} // namespace testsupport
