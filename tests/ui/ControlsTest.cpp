/*
 * Checks that reading the text or value of a widget that holds neither gives an empty string,
 * while a line edit gives back what was typed into it.
 */
#include "ui/Controls.h"

#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <QFrame>
#include <QLineEdit>
#include <QSizeGrip>

#include <gtest/gtest.h>

TEST(ControlsTest, AWidgetThatHoldsNoValueShowsNothing) {
    testsupport::TempDir folder;
    ui::WindowTestDriver driver(folder.path()); // the application object
    QWidget window;
    QFrame frame(&window);
    QSizeGrip grip(&window);
    QLineEdit entry(&window);
    entry.setText("typed");
    EXPECT_EQ(ui::ControlText(&frame), "");
    EXPECT_EQ(ui::ControlValue(&grip), "");
    EXPECT_EQ(ui::ControlText(&entry), "typed");
}
