/*
 * Gives each test a fresh set-up and log, opens the form through the window driver and offers
 * shortcuts for its page, focus and typing. Tests change FormSetup() first and then call start(),
 * as page(), focused() and type() need an open form.
 */
#pragma once
// Starts the helper form offscreen with a set-up of the test's choosing and reads its controls.

#include "HelperForm.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace desktoptest {

class HelperFixture : public ::testing::Test {
protected:
    // The set-up and log are statics that live through the whole run, so they are replaced here to
    // keep one test from affecting the next.
    HelperFixture() {
        FormSetup() = HelperSetup{};
        FormSetup().debugIni = folder / "DEBUG.INI";
        Log() = HelperLog{};
    }
    ~HelperFixture() override { EXPECT_TRUE(driver.dialogs().unexpected().empty()); }

    HelperForm& start() {
        driver.start("HelperForm");
        auto* form = static_cast<HelperForm*>(driver.window("HelperForm"));
        // A function that returns a reference cannot use ASSERT, so a form that did not open is
        // reported by an exception.
        if (!form)
            throw std::runtime_error("the helper form did not open: " + driver.problem());
        return *form;
    }
    HelperForm* form() const { return static_cast<HelperForm*>(driver.window("HelperForm")); }
    // The page shown, from 1.
    int page() const { return form()->form.Sheet->currentIndex() + 1; }
    QWidget* focused() const { return form()->Window()->focusWidget(); }

    // Types the text into the focused control key by key, as the keyboard would.
    void type(std::string_view text) {
        for (char c : text) {
            QWidget* target = focused();
            ASSERT_NE(target, nullptr);
            const QString character(QChar::fromLatin1(c));
            const int key = QChar::fromLatin1(c).toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
            QCoreApplication::sendEvent(target, &release);
        }
        // Waits once after the last character, so the keys can arrive while earlier work is still
        // pending.
        ASSERT_TRUE(driver.waitIdle());
    }
    void focus(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(driver.waitIdle());
    }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
};

} // namespace desktoptest
