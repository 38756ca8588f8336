/*
 * Checks that platform::QtClipboard shares the clipboard Qt keeps for the process, with text as
 * UTF-8 strings in both directions, by changing one side and reading the other.
 */
#include "platform/QtClipboard.h"
#include "support/QtApplication.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class QtClipboardTest : public testing::Test {
protected:
    // Qt's clipboard needs an application object, so that comes first; clearing then drops text
    // left by an earlier test, which the first empty check relies on.
    void SetUp() override {
        testsupport::ensureQtApplication();
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(QtClipboardTest, ReadsTheTextAndSeesItChange) {
    platform::QtClipboard clipboard;
    EXPECT_EQ(clipboard.text(), "");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\xc3\xa9 at noon"));
    EXPECT_EQ(clipboard.text(), "caf\xc3\xa9 at noon");
    QGuiApplication::clipboard()->setText(QStringLiteral("second"));
    EXPECT_EQ(clipboard.text(), "second");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(clipboard.text(), "");
}

TEST_F(QtClipboardTest, TextPutOnTheClipboardIsOfferedToOthers) {
    platform::QtClipboard clipboard;
    EXPECT_EQ(clipboard.text(), "");
    clipboard.setText("caf\xc3\xa9\rline two");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "caf\xc3\xa9\rline two");
    EXPECT_EQ(clipboard.text(), "caf\xc3\xa9\rline two");
}

} // namespace
