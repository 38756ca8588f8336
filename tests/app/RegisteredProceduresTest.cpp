// Every procedure the program can start by name, started as the frame starts it on a real data folder: it opens a
// window without a message box, and its Cancel or Close button ends it cleanly. New windows join by registering.

#include "data/QvFileSetFixture.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowManager.h"
#include "ui/WindowPositionIni.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

class RegisteredProcedureTest : public datatest::QvFileSetTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The button that closes the window as a user would: its caption is Cancel or Close.
    QAbstractButton* closingButton() const {
        ui::WindowManager* window = driver.window();
        if (!window || !window->Window())
            return nullptr;
        for (QAbstractButton* button : window->Window()->findChildren<QAbstractButton*>()) {
            const QString caption = button->text().remove('&');
            if (button->isVisible() && button->isEnabled() && (caption == "Cancel" || caption == "Close"))
                return button;
        }
        return nullptr;
    }

    ui::WindowTestDriver driver{folder.path()};
    // Windows without a Cancel or Close button: their close box stands in.
    const std::set<std::string> selfClosing{"SPLASH", "UPDATESCRIPTINGSTARTPROGRAMADVANCED"};
    // Started with a blank record, these say so before they open.
    const std::map<std::string, std::string> sayFirst{
        {"SCRIPTEDITASTEXT", "No task ID"},
        {"BROWSESCRIPTING", "Invalid Schedule ID #0"},
        {"UPDATESCRIPTING", "Unable to attach script to scheduled item.  Schedule ID is 0."}};
    // The imports ask for their file before their window opens.
    const std::set<std::string> fileFirst{"IMPORTSCHEDULECSV", "IMPORTCONTACTCSV", "IMPORTTODOCSV"};
};

TEST_P(RegisteredProcedureTest, OpensWithoutAMessageAndClosesByItsButton) {
    const std::string& procedure = GetParam();
    // The data folder carries the key list the key-code viewer shows.
    std::ofstream(folder / "KEYCODES.TXT") << "[ENTER]  Enter\r\n";
    if (fileFirst.count(procedure)) {
        std::ofstream(folder / "IMPORT.CSV") << "\"Name\",\"Count\"\r\n\"a\",1\r\n";
        driver.dialogs().answerFile((folder / "IMPORT.CSV").string());
    }
    const auto said = sayFirst.find(procedure);
    if (said != sayFirst.end())
        driver.answerMessage(ui::button::Ok, said->second);
    ASSERT_GT(driver.start(procedure), 0);
    ASSERT_NE(driver.window(), nullptr) << procedure << " opened no window. " << driver.problem();
    for (const auto& shown : driver.dialogs().shown())
        if (shown.kind == ui::ScriptedDialogs::Kind::File && fileFirst.count(procedure))
            continue;
        else if (said == sayFirst.end() || shown.text.find(said->second) == std::string::npos)
            ADD_FAILURE() << procedure << " showed \"" << shown.title << "\": " << shown.text;

    QAbstractButton* button = closingButton();
    if (selfClosing.count(procedure)) {
        ASSERT_EQ(button, nullptr) << procedure;
        ASSERT_TRUE(driver.closeWindow());
    } else {
        ASSERT_NE(button, nullptr) << procedure << " has no enabled Cancel or Close button";
        button->click();
    }
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(driver.window(), nullptr) << procedure << " stayed open";
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0) << procedure << " left its thread running";
    EXPECT_TRUE(driver.dialogs().unexpected().empty());
}

// Run on the work areas of common screens (a ctest entry each): a window with nothing kept from before opens whole
// inside the area, its frame included; a position kept from a larger screen is brought back inside it.
TEST_P(RegisteredProcedureTest, FirstOpensInsideTheWorkArea) {
    const std::string& procedure = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() < 1024 || area.height() < 768)
        GTEST_SKIP() << "smaller than the screens the windows are made for";
    if (fileFirst.count(procedure) || sayFirst.count(procedure))
        GTEST_SKIP() << "asks before its window opens";
    std::ofstream(folder / "KEYCODES.TXT") << "[ENTER]  Enter\r\n";
    for (const bool keptFromLarger : {false, true}) {
        SCOPED_TRACE(keptFromLarger ? "kept from a larger screen" : "first opening");
        if (keptFromLarger)
            ui::WindowPositionIni::global().ini().put(procedure, {{"XPos", "1700"},
                                                                  {"YPos", "1300"},
                                                                  {"Width", std::to_string(area.width() + 300)},
                                                                  {"Height", std::to_string(area.height() + 200)},
                                                                  {"Maximized", "0"}});
        ASSERT_GT(driver.start(procedure), 0);
        ASSERT_NE(driver.window(), nullptr) << procedure << " opened no window. " << driver.problem();
        const QWidget* window = driver.window()->Window();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << procedure << " at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        ASSERT_TRUE(driver.closeWindow());
        ASSERT_EQ(driver.window(), nullptr);
    }
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Every, RegisteredProcedureTest, ::testing::ValuesIn(ui::ProcedureRegistry::global().names()),
                         caseName);
// Until the first window registers.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RegisteredProcedureTest);

} // namespace
