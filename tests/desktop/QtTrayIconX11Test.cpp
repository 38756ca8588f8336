// The tray tip as a person reads it on an X desktop whose tray takes icons in (the test window program as the
// tray): the pointer rests on the docked icon and the tip that shows reads as the tick wrote it, a task's
// description that looks like markup included. The toolkit runs on the X server itself, so the test runs as a test
// of its own (TrayTipOnAnXTray in tests/CMakeLists.txt) and is skipped among the offscreen ones.

#include "desktop/QtTrayIcon.h"
#include "support/QtApplication.h"
#include "support/X11Desktop.h"
#include "ui/PlainText.h"

#include <QApplication>
#include <QToolTip>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

class QtTrayIconX11Test : public testsupport::X11DesktopTest {
protected:
    void SetUp() override {
        if (QCoreApplication::instance() || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "runs on the X server's own platform, as the test TrayTipOnAnXTray";
        X11DesktopTest::SetUp();
    }
    void TearDown() override {
        // The toolkit leaves the X server before it goes.
        delete QCoreApplication::instance();
        X11DesktopTest::TearDown();
    }

    // Runs the toolkit's events until the condition holds or the deadline passes.
    static bool processUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
};

TEST_F(QtTrayIconX11Test, TheTipOfAnIconDockedInAnXTrayReadsAsTheTickWroteIt) {
    auto tray = startWindow({"--title", "Tray", "--tray", "--geometry", "96x32+0+0"});
    ASSERT_TRUE(tray->ready());
    qputenv("DISPLAY", QByteArray::fromStdString(server->display()));
    testsupport::ensureQtApplication();
    const std::string tip = "Velmora 2000 - <b>x</b> & Tom DEC 13,2026 23:50";
    {
        desktop::QtTrayIcon icon;
        ASSERT_TRUE(icon.available()) << "the toolkit sees no tray";
        icon.add("tray_ico", "Velmora 2000");
        icon.setTip(tip);
        std::string docked;
        ASSERT_TRUE(processUntil([&] {
            docked = tray->process().waitForLineStartingWith("docked ", std::chrono::milliseconds(50)).value_or("");
            return !docked.empty();
        })) << "the icon was not docked";
        const std::string window = std::to_string(std::stoul(docked.substr(7), nullptr, 16));
        // The pointer comes to rest on the icon; moved there again should the first move have come before the
        // icon was in its place.
        bool shown = false;
        for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
            xdotool({"mousemove", "--window", window, "6", "6"});
            shown = processUntil([] { return QToolTip::isVisible(); }, std::chrono::seconds(4));
        }
        ASSERT_TRUE(shown) << "no tip while the pointer rests on the icon";
        EXPECT_EQ(ui::ShownText(QToolTip::text()).toStdString(), tip) << QToolTip::text().toStdString();
        QToolTip::hideText();
    }
}

} // namespace
