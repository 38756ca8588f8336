// The clipboard saver against real X clients: texts another program (xclip) puts on the X clipboard are saved
// while clipboard monitoring is on, show in the clipboard list, and an older one copied back from the list is what
// the next program reading the clipboard gets.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace {

constexpr std::string_view ListTitle = "Clipboard Manager";

class QvClipboardX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // Every saved text, as the data file holds them.
    static std::vector<std::string> savedTexts(e2etest::QvDataFolder& folder) {
        std::vector<std::string> texts;
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::CLIPBOARD>().Open();
            runtime::DataFile& file = files.File<data::CLIPBOARD>();
            const auto memo = std::size_t(file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name));
            file.set(data::CLIPBOARD::KeyClipDate);
            while (file.next() == runtime::ErrorCode::NoError)
                texts.push_back(file.memo(memo));
            files.Access<data::CLIPBOARD>().Close();
        });
        return texts;
    }
    // xclip owning the clipboard with the text until another program takes it.
    std::unique_ptr<testsupport::ChildProcess> copyWithXclip(e2etest::QvDataFolder& folder, const std::string& text) {
        const std::filesystem::path file = folder / ("copied-" + std::to_string(++copies));
        std::ofstream(file) << text;
        auto xclip = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i", file.string()},
            std::vector<std::pair<std::string, std::string>>{{"DISPLAY", server->display()}});
        EXPECT_TRUE(xclip->started()) << "xclip cannot be started (is it installed?)";
        return xclip;
    }
    // What a program reading the clipboard gets (its lines, each ended).
    std::string pasteWithXclip() {
        return testsupport::RunAndRead({"xclip", "-o", "-selection", "clipboard"}, {{"DISPLAY", server->display()}});
    }

    int copies = 0;
};

TEST_F(QvClipboardX11Test, TextsOtherProgramsCopyAreSavedListedAndCopiedBackToThem) {
    e2etest::QvDataFolder folder("MonitorClipboard=1\n");
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());

    const std::string first = "Meeting moved to Thursday, room 4";
    const std::string second = "https://intranet.example/minutes";
    auto firstCopy = copyWithXclip(folder, first);
    ASSERT_TRUE(folder.waitFor([&] { return savedTexts(folder) == std::vector<std::string>{first}; }))
        << "the first text was not saved";
    auto secondCopy = copyWithXclip(folder, second);
    ASSERT_TRUE(folder.waitFor([&] {
        return savedTexts(folder) == std::vector<std::string>{second, first};
    })) << "the second text was not saved";

    // The list, from the frame's menu: newest first, so the first text is on the second row.
    ASSERT_TRUE(keys(frame, {"alt+l", "b"}));
    platform::WindowId list = 0;
    ASSERT_TRUE(watch->until([&] { return (list = shown(ListTitle, true)) != 0; })) << "no clipboard list";
    ASSERT_TRUE(keys(list, {"Down", "alt+c", "alt+o"}));
    // Closed once it has done what the keys before asked.
    ASSERT_TRUE(watch->until([&] { return shown(ListTitle, true) == 0; })) << "the list did not close";
    EXPECT_EQ(pasteWithXclip(), first + "\n");
    EXPECT_EQ(secondCopy->waitForExit(), 0) << "xclip lost the clipboard to the list";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace
