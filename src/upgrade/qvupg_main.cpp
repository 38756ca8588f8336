#include "data/DialogFolderAsker.h"
#include "upgrade/UpgradeProgram.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv); // takes out the arguments that are Qt's own
    QApplication::setApplicationName(QStringLiteral("Velmora upgrade"));
    data::DialogFolderAsker asker;
    return upgrade::RunUpgrade(std::vector<std::string>(argv + 1, argv + argc), asker);
}
