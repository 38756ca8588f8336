// The program's windows with tabs show the tabs not chosen grey (A7A7A7) and the chosen one in the window's own
// colours, read from a grab of the real window as it opens and again after the user picks another tab. A wizard
// shows one page at a time and no tabs.

#include "data/QvFileSetFixture.h"
#include "desktop/ColourTabClass.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"
#include "ui/WindowTestDriver.h"

#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

using desktop::ColourTabClass;

const QColor Grey(0xA7, 0xA7, 0xA7);

struct Window {
    const char* procedure;
    int request = 0; // the form's request (none: as the frame starts it)
    bool wizard = false;
};

void PrintTo(const Window& window, std::ostream* out) {
    *out << window.procedure << " request " << window.request;
}

class WindowTabColoursTest : public datatest::QvFileSetTest, public ::testing::WithParamInterface<Window> {
protected:
    // The colour inside a tab, in a grab of the whole window.
    static QColor inside(QWidget& window, const QTabBar& bar, int tab) {
        const QImage image = window.grab().toImage();
        const QRect rect = bar.tabRect(tab);
        const QPoint at = bar.mapTo(&window, rect.topLeft() + QPoint(4, 4));
        return image.pixelColor(at);
    }
    // A tab shown whole in its bar other than the chosen one.
    static std::optional<int> otherTab(const QTabBar& bar) {
        for (int tab = 0; tab < bar.count(); ++tab)
            if (tab != bar.currentIndex() && bar.isTabVisible(tab) && bar.rect().contains(bar.tabRect(tab)))
                return tab;
        return std::nullopt;
    }

    ui::WindowTestDriver driver{folder.path()};
    // Opened with no task in the buffer, these say so first and open all the same.
    const std::map<std::string, std::string> sayFirst{{"BrowseScripting", "Invalid Schedule ID #0"}};
};

TEST_P(WindowTabColoursTest, TabsNotChosenAreGreyAsTheWindowOpensAndAfterAnotherIsPicked) {
    const Window& param = GetParam();
    const std::string procedure = param.procedure;
    if (const auto said = sayFirst.find(procedure); said != sayFirst.end())
        driver.answerMessage(ui::button::Ok, said->second);
    if (param.request != 0)
        ASSERT_GT(driver.start([&procedure, request = param.request] {
            ui::GlobalRequest() = request;
            ui::ProcedureRegistry::global().call(procedure);
        }),
                  0);
    else
        ASSERT_GT(driver.start(procedure), 0);
    ui::WindowManager* manager = driver.window();
    ASSERT_TRUE(manager && manager->Window()) << procedure << " opened no window. " << driver.problem();
    QWidget& window = *manager->Window();
    const QList<QTabWidget*> sheets = window.findChildren<QTabWidget*>();
    ASSERT_FALSE(sheets.empty()) << procedure << " has no tabs";
    for (QTabWidget* sheet : sheets) {
        SCOPED_TRACE(sheet->objectName().toStdString());
        QTabBar& bar = *sheet->tabBar();
        EXPECT_EQ(bar.isHidden(), param.wizard);
        if (param.wizard)
            continue;
        EXPECT_TRUE(ColourTabClass::Coloured(*sheet));
        const int chosen = bar.currentIndex();
        EXPECT_NE(inside(window, bar, chosen), Grey) << "the chosen tab";
        const std::optional<int> other = otherTab(bar);
        if (!other)
            continue; // one tab only: it is the chosen one
        EXPECT_EQ(inside(window, bar, *other), Grey) << "tab " << *other << " not chosen";
        ASSERT_TRUE(driver.pickTab(sheet->objectName().toStdString(), *other)) << driver.problem();
        EXPECT_NE(inside(window, bar, *other), Grey) << "tab " << *other << " once chosen";
        EXPECT_EQ(inside(window, bar, chosen), Grey) << "tab " << chosen << " no longer chosen";
    }
    EXPECT_TRUE(driver.closeWindow()) << driver.problem();
    ASSERT_TRUE(driver.waitIdle());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTabColoursTest,
    ::testing::Values(Window{"BrowseSchedule"}, Window{"UpdateSchedule"}, Window{"UpdateSchedule:ExceptionsWindow"},
                      Window{"WizardScript", 0, true}, Window{"WizardNewBirthdays", 0, true},
                      Window{"SelectCategories"}, Window{"BrowseHolidays"}, Window{"UpdateHolidays"},
                      Window{"BrowseContacts"}, Window{"UpdateContacts", 0, true},
                      Window{"UpdateContacts", ui::ChangeRecord}, Window{"SelectContactCategories"},
                      Window{"BrowseMessages"}, Window{"UpdateMessages"}, Window{"BrowseClipboard"},
                      Window{"SelectClipboardCategory"}, Window{"BrowseToDoList"}, Window{"UpdateTodo"},
                      Window{"BrowseHotKeys"}, Window{"UpdateHotKeys", 0, true}, Window{"BrowseUsers"},
                      Window{"UpdateUsers"}, Window{"UpdateQVUSD"}, Window{"BrowseScripting"},
                      Window{"BrowseScriptTemplates"}, Window{"Setup"}),
    [](const ::testing::TestParamInfo<Window>& info) {
        std::string name;
        for (const char* c = info.param.procedure; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name + (info.param.request == ui::ChangeRecord ? "Change" : "");
    });

} // namespace
