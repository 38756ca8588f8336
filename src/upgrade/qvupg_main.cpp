#include "data/DialogFolderAsker.h"
#include "ui/ConsoleDialogs.h"
#include "upgrade/UpgradeProgram.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Where nobody can see a box, every message goes to stderr and is answered at once: an unattended upgrade
    // never waits, and its exit code tells how it went. Qt's offscreen platform stands in for the missing display.
    const bool display = ui::DisplayReachable();
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // takes out the arguments that are Qt's own
    QApplication::setApplicationName(QStringLiteral("Velmora upgrade"));
    if (!display)
        ui::installDialogs(std::make_unique<ui::ConsoleDialogs>("qvupg", std::cerr));
    data::DialogFolderAsker asker;
    return upgrade::RunUpgrade(std::vector<std::string>(argv + 1, argv + argc), asker);
}
