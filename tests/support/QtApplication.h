#pragma once
// The toolkit's application object for tests that use the clipboard or windows without the window test driver:
// made once per test program, on the offscreen platform unless the environment names another.

#include <QApplication>

#include <cstdlib>

namespace testsupport {

inline void ensureQtApplication() {
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velmora-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the test program
}

} // namespace testsupport
