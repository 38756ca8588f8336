// Every procedure the program can start by name, started as the frame starts it on a real data folder: it opens a
// window without a message box, and each way a user closes it (its Cancel or Close button, Escape, the close box)
// ends it cleanly, after which it opens again. New windows join by registering.

#include "data/QvFileSetFixture.h"
#include "data/QvRecords.h"
#include "ui/Controls.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowManager.h"
#include "ui/WindowPositionIni.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// How the user closes the window.
enum class Closing { Button, Escape, CloseBox };

// A window that calls the procedure on its own thread, as a list calls its form, and closes by its own button.
class Caller : public ui::WindowManager {
public:
    explicit Caller(std::string callee) : WindowManager("TestCaller"), callee_(std::move(callee)) {}

    static inline bool returned = false;

protected:
    ui::Level Init() override {
        WindowManager::Init();
        auto* window = new QDialog;
        auto* layout = new QHBoxLayout(window);
        for (const char* name : {"CallButton", "CloseButton"}) {
            auto* button = new QPushButton(QString::fromLatin1(name), window);
            button->setObjectName(QString::fromLatin1(name));
            layout->addWidget(button);
        }
        OpenWindow(window);
        return ui::Level::Benign;
    }
    ui::Level TakeAccepted() override {
        const QString name = Field() ? Field()->objectName() : QString();
        if (name == "CallButton") {
            ui::ProcedureRegistry::global().call(callee_);
            returned = true;
        } else if (name == "CloseButton") {
            Close();
        }
        return WindowManager::TakeAccepted();
    }

private:
    std::string callee_;
};

class RegisteredWindowTest : public datatest::QvFileSetTest {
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

    // Starts the procedure as the frame does (or, given a caller, by the caller's button on the caller's thread) and
    // checks that its window opened without a message box.
    void open(const std::string& procedure, bool fromCaller = false) {
        const std::size_t before = driver.dialogs().shown().size();
        // The data folder carries the key list the key-code viewer shows.
        std::ofstream(folder / "KEYCODES.TXT") << "[ENTER]  Enter\r\n";
        if (fileFirst.count(procedure)) {
            std::ofstream(folder / "IMPORT.CSV") << "\"Name\",\"Count\"\r\n\"a\",1\r\n";
            driver.dialogs().answerFile((folder / "IMPORT.CSV").string());
        }
        const auto said = sayFirst.find(procedure);
        if (said != sayFirst.end())
            driver.answerMessage(ui::button::Ok, said->second);
        if (fromCaller)
            ASSERT_TRUE(driver.press("CallButton")) << driver.problem();
        else
            ASSERT_GT(driver.start(procedure), 0);
        ASSERT_NE(driver.window(), nullptr) << procedure << " opened no window. " << driver.problem();
        const auto& shownSoFar = driver.dialogs().shown();
        for (auto shown = shownSoFar.begin() + std::ptrdiff_t(before); shown != shownSoFar.end(); ++shown)
            if (shown->kind == ui::ScriptedDialogs::Kind::File && fileFirst.count(procedure))
                continue;
            else if (said == sayFirst.end() || shown->text.find(said->second) == std::string::npos)
                ADD_FAILURE() << procedure << " showed \"" << shown->title << "\": " << shown->text;
    }

    // Closes the newest window as the user would, and checks that it ended (and its thread, when it had its own).
    void close(const std::string& procedure, Closing closing, ui::WindowManager* caller = nullptr) {
        QAbstractButton* button = closingButton();
        if (selfClosing.count(procedure))
            ASSERT_EQ(button, nullptr) << procedure;
        else
            ASSERT_NE(button, nullptr) << procedure << " has no enabled Cancel or Close button";
        switch (closing) {
        case Closing::Button:
            if (button)
                button->click();
            else
                driver.closeWindow();
            break;
        case Closing::Escape:
            ASSERT_TRUE(driver.pressKey(EscapeKey)) << driver.problem();
            break;
        case Closing::CloseBox:
            ASSERT_TRUE(driver.closeWindow()) << driver.problem();
            break;
        }
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(driver.window(), caller) << procedure << " stayed open";
        EXPECT_EQ(ui::LogicalThreads::instance().count(), caller ? 1 : 0) << procedure << " left its thread running";
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
        EXPECT_EQ(taskRows(), 0) << procedure << " left a task row behind";
    }

    // The task rows in the data file: a new-task window reserves one while it is open.
    int taskRows() {
        auto& access = files.Access<data::SCHEDULE>();
        if (access.Open() != 0)
            return -1;
        files.record<data::SCHEDULE>() = {};
        int count = 0;
        files.File<data::SCHEDULE>().set(data::SCHEDULE::KeyID);
        while (files.File<data::SCHEDULE>().next() == runtime::ErrorCode::NoError)
            ++count;
        access.Close();
        return count;
    }

    static constexpr int EscapeKey = 27;
};

class RegisteredProcedureTest : public RegisteredWindowTest,
                                public ::testing::WithParamInterface<std::tuple<std::string, Closing>> {};

// A window is placed the same however it is closed, so this runs once per window.
class FirstPlacementTest : public RegisteredWindowTest, public ::testing::WithParamInterface<std::string> {};
class FirstFocusTest : public RegisteredWindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RegisteredProcedureTest, OpensWithoutAMessageClosesAsTheUserClosesItAndOpensAgain) {
    const auto& [procedure, closing] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(procedure));
    ASSERT_NO_FATAL_FAILURE(close(procedure, closing));
    // Nothing of the first window is left in the way of the next start; called from another window on that
    // window's thread, the caller goes on once it closes, and its own button works.
    Caller::returned = false;
    driver.start([&procedure] { ui::CallProcedure<Caller>(procedure); });
    ui::WindowManager* caller = driver.window("TestCaller");
    ASSERT_NE(caller, nullptr);
    ASSERT_NO_FATAL_FAILURE(open(procedure, true));
    ASSERT_NO_FATAL_FAILURE(close(procedure, closing, caller));
    EXPECT_TRUE(Caller::returned) << procedure << " never returned to its caller";
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
}

// Run on the work areas of common screens (a ctest entry each): a window with nothing kept from before opens whole
// inside the area, its frame included; a position kept from a larger screen is brought back inside it.
TEST_P(FirstPlacementTest, FirstOpensInsideTheWorkArea) {
    const std::string& procedure = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() < 1024 || area.height() < 768)
        GTEST_SKIP() << "smaller than the screens the windows are made for";
    for (const bool keptFromLarger : {false, true}) {
        SCOPED_TRACE(keptFromLarger ? "kept from a larger screen" : "first opening");
        if (keptFromLarger)
            ui::WindowPositionIni::global().ini().put(procedure, {{"XPos", "1700"},
                                                                  {"YPos", "1300"},
                                                                  {"Width", std::to_string(area.width() + 300)},
                                                                  {"Height", std::to_string(area.height() + 200)},
                                                                  {"Maximized", "0"}});
        ASSERT_NO_FATAL_FAILURE(open(procedure));
        const QRect frame = driver.window()->Window()->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << procedure << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        ASSERT_NO_FATAL_FAILURE(close(procedure, Closing::Button));
    }
}

// Where typing goes as the window opens and as each tab of its sheets shows (picked as a click on the tab picks it):
// into a field that takes text, wherever the window or the page has one.
TEST_P(FirstFocusTest, OpensAndShowsEachTabWithTheKeyboardInAFieldThatTakesText) {
    const std::string& procedure = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(procedure));
    QWidget* window = driver.window()->Window();
    const auto typingGoesIn = [&](const QWidget* within, const std::string& where) {
        const QWidget* first = ui::FirstField(within);
        if (!first || !ui::TakesText(first))
            return; // nothing there takes text
        const QWidget* focus = window->focusWidget();
        EXPECT_TRUE(focus && focus->isVisible() && ui::TakesText(focus))
            << procedure << " " << where << ": the keyboard is in "
            << (focus ? focus->objectName().toStdString() + " (" + focus->metaObject()->className() + ")"
                      : std::string("nothing"))
            << ", not in " << first->objectName().toStdString();
    };
    // Tab reaches every control that takes it: the focus chain is one ring through the whole window.
    std::set<const QWidget*> chain;
    for (const QWidget* control : ui::TabOrder(window))
        chain.insert(control);
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->window() == window) {
            EXPECT_TRUE(chain.count(control))
                << procedure << ": Tab never reaches " << control->objectName().toStdString() << " ("
                << control->metaObject()->className() << ")";
        }
        // An option group is one stop of the ring, its chosen radio: Tab goes on down the window from there, and
        // Shift+Tab back into the group lands on the choice, not on its last radio.
        if (control->property(ui::OptionProperty).toBool()) {
            const auto radios = control->findChildren<QRadioButton*>();
            const auto stops = std::count_if(radios.begin(), radios.end(), [](const QRadioButton* radio) {
                return radio->focusPolicy() & Qt::TabFocus;
            });
            EXPECT_LE(stops, 1) << procedure << ": Tab stops at " << stops << " radios of "
                                << control->objectName().toStdString();
        }
    }
    // Forms that open on a control of their own choosing: the hot key wizard on its key's modifiers, the message on
    // its mail type.
    const std::set<std::string> namingTheirOwn{"UPDATEHOTKEYS", "UPDATEMESSAGES"};
    if (!namingTheirOwn.count(procedure))
        typingGoesIn(window, "on opening");
    for (QTabWidget* sheet : window->findChildren<QTabWidget*>()) {
        if (!sheet->isVisible())
            continue;
        for (int tab = 0; tab < sheet->count(); ++tab) {
            if (tab == sheet->currentIndex() || !sheet->isTabVisible(tab) || !sheet->isTabEnabled(tab))
                continue;
            ASSERT_TRUE(driver.pickTab(sheet->objectName().toStdString(), tab)) << driver.problem();
            ASSERT_EQ(driver.window()->Window(), window) << procedure << ": a tab opened another window";
            typingGoesIn(sheet->widget(tab), "on tab \"" + sheet->tabText(tab).toStdString() + "\"");
        }
    }
    ASSERT_NO_FATAL_FAILURE(close(procedure, Closing::Button));
}

// A test name may hold only letters, digits and underscores.
std::string identifierOf(const std::string& procedure) {
    std::string name;
    for (char c : procedure)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, Closing>>& info) {
    static const char* const ways[] = {"_Button", "_Escape", "_CloseBox"};
    return identifierOf(std::get<0>(info.param)) + ways[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Every, RegisteredProcedureTest,
                         ::testing::Combine(::testing::ValuesIn(ui::ProcedureRegistry::global().names()),
                                            ::testing::Values(Closing::Button, Closing::Escape, Closing::CloseBox)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Every, FirstPlacementTest, ::testing::ValuesIn(ui::ProcedureRegistry::global().names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return identifierOf(info.param); });
INSTANTIATE_TEST_SUITE_P(Every, FirstFocusTest, ::testing::ValuesIn(ui::ProcedureRegistry::global().names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return identifierOf(info.param); });
// Until the first window registers.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RegisteredProcedureTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FirstPlacementTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FirstFocusTest);

} // namespace
