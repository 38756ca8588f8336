#include "app/ProgramMain.h"
#include "runtime/ReleaseMemory.h"

#include <QApplication>

int main(int argc, char** argv) {
    runtime::UseOneHeap();        // before Qt starts its threads
    QApplication app(argc, argv); // takes out the arguments that are Qt's own
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // The frame lives on in the tray when its window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    return engine::ProgramMain(std::vector<std::string>(argv + 1, argv + argc));
}
