#pragma once
// The main program's side of an upgraded folder: its library loaded on the folder, and every file the upgrade
// program upgrades opened through its upgrade layer as the main program opens it.

#include "data/DataFolderAsker.h"
#include "data/QvFiles.h"
#include "support/CurrentFolder.h"
#include "upgrade/UpgradeProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace upgradetest {

// Answers how many files opened; each file the main program does not register with its layer, or that does not
// open, is a test failure.
inline int openAsTheMainProgram(const std::filesystem::path& folder) {
    testsupport::CurrentFolder here(folder);
    data::QvFiles library;
    struct NoAsker : data::DataFolderAsker {
        std::optional<std::filesystem::path> selectFolder(std::string_view, const std::filesystem::path&) override {
            ADD_FAILURE() << "the folder was asked for";
            return std::nullopt;
        }
        void showMessage(std::string_view, std::string_view) override {}
    } asker;
    library.Load(std::vector<std::string>{"PATH=" + folder.string()}, asker);
    upgrade::UpgradeProgram program;
    program.Register();
    int opened = 0;
    for (runtime::DataFile* file : program.Files())
        for (runtime::FileManager* manager : library.Files().managers())
            if (&manager->File().declaration() == &file->declaration()) {
                EXPECT_TRUE(library.Upgrade().IsRegistered(file->declaration()));
                const runtime::ErrorCode code = library.Upgrade().FileOpen(manager->File(), runtime::OpenMode::Shared);
                EXPECT_EQ(code, runtime::ErrorCode::NoError)
                    << file->declaration().label << ": " << manager->File().error().description();
                opened += code == runtime::ErrorCode::NoError;
                manager->File().close();
            }
    return opened;
}

} // namespace upgradetest
