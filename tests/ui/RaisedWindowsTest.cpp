// A window the program raises by itself takes a key only once it has had the keyboard for a moment, measured on the
// clock the test sets; a click acts at once. Keys go through the application as the keyboard's do: offered to the
// shortcuts first, then pressed where the focus is.

#include "ui/RaisedWindows.h"

#include "support/CaseName.h"
#include "support/Deadline.h"
#include "support/QtApplication.h"
#include "ui/LogicalThreads.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Part of QtGui, as Qt's own test library uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Lets the application run until the condition holds; false at the deadline.
bool runUntil(const std::function<bool()>& done) {
    // Measured on the real clock, since the test's own clock moves only when a test moves it.
    const auto deadline = testsupport::deadlineIn(std::chrono::seconds(20));
    while (!done() && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so a condition that came true in the last pass still counts.
    return done();
}

// A click in the middle of the widget.
void click(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    // The release names the left button as its cause but none as still held, as a real mouse
    // reports it. A push button clicks on the release, so both events are needed.
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

// One key given to the raised box: how long the box has had the keyboard by then, and whether the
// key should close it.
struct KeyCase {
    const char* name;
    std::chrono::milliseconds held; // how long the window has had the keyboard when the key comes
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool acts;
};

// Each test gets a new raised box and a clock that stands still until the test moves it, so the
// moment before keys count is passed without waiting.
class RaisedWindowsTest : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        testsupport::ensureQtApplication();
        // Set before the box is shown, so that its times are measured on the test's clock from the
        // start.
        ui::SetSettleClock([this] { return now; });
        box = std::make_unique<QMessageBox>(QMessageBox::Information, "Message", "Due now");
        box->addButton(QMessageBox::Ok);
        // As the only button with the reject role this one answers Escape, and its mnemonic makes
        // it answer Alt+C too.
        close = box->addButton("&Close", QMessageBox::RejectRole);
        ui::ShowRaised(*box);
        box->show();
    }
    void TearDown() override {
        // The box goes while its clock is still in place; then the clock is taken out, because it
        // refers to this fixture.
        box.reset();
        ui::SetSettleClock(nullptr);
    }

    // Gives the box the keyboard at the test clock's present moment.
    bool activate() {
        box->activateWindow();
        return runUntil([&] { return box->isActiveWindow(); });
    }
    // A key as the keyboard sends it: the shortcuts are asked first.
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        // With no focus in the application the key goes to the box itself, which is how a key can
        // reach it before it has the keyboard.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : box.get();
        // True means that a shortcut took the key, as the mnemonic of a button does; no key press
        // follows then.
        if (qt_sendShortcutOverrideEvent(focus, 0, key, modifiers, text))
            return;
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(focus, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focus, &up);
    }

    // An hour past the value of a default time point, so the two cannot be mistaken for each
    // other.
    Clock::time_point now = Clock::time_point{} + 1h;
    std::unique_ptr<QMessageBox> box;
    QAbstractButton* close = nullptr;
};

TEST_P(RaisedWindowsTest, AKeyActsOnlyOnceTheWindowHasHadTheKeyboardAMoment) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(activate());
    // Moves only the test's clock; no real time passes.
    now += c.held;
    press(c.key, c.modifiers, c.text);
    if (c.acts) {
        // A button pressed by its mnemonic clicks a moment later.
        EXPECT_TRUE(runUntil([&] { return !box->isVisible(); })) << "the key did not act";
        EXPECT_EQ(ui::LastInputOf(*box), ui::LastInput::Key);
    } else {
        // Gives a key that was wrongly accepted the chance to close the box before it is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->isVisible()) << "the key acted";
    }
}

// Both sides of the edge are covered: one millisecond short of KeyboardSettleTime a key is
// ignored, at exactly that time it acts. The cases are computed from the constant, so they follow
// when it changes.
INSTANTIATE_TEST_SUITE_P(
    Keys, RaisedWindowsTest,
    ::testing::Values(
        KeyCase{"ReturnAsItCame", 0ms, Qt::Key_Return, Qt::NoModifier, "\r", false},
        KeyCase{"EscapeAsItCame", 0ms, Qt::Key_Escape, Qt::NoModifier, "\x1b", false},
        KeyCase{"ReturnJustBefore", ui::KeyboardSettleTime - 1ms, Qt::Key_Return, Qt::NoModifier, "\r", false},
        KeyCase{"MnemonicJustBefore", ui::KeyboardSettleTime - 1ms, Qt::Key_C, Qt::AltModifier, "c", false},
        KeyCase{"ReturnAfter", ui::KeyboardSettleTime, Qt::Key_Return, Qt::NoModifier, "\r", true},
        KeyCase{"EscapeAfter", ui::KeyboardSettleTime, Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
        KeyCase{"MnemonicAfter", ui::KeyboardSettleTime, Qt::Key_C, Qt::AltModifier, "c", true}),
    testsupport::CaseName{});

// Uses the fixture without a parameter, so neither this test nor SetUp may call GetParam().
TEST_F(RaisedWindowsTest, AKeyBeforeTheWindowHadTheKeyboardNeverActsAndAClickActsAtOnce) {
    now += 10 * ui::KeyboardSettleTime; // long shown, but never given the keyboard
    box->setFocus();
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isVisible()) << "a key typed for another window closed it";

    // The keyboard taken away and given back starts the moment again.
    ASSERT_TRUE(activate());
    // From here on a key would act, if the box kept the keyboard.
    now += ui::KeyboardSettleTime;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(runUntil([&] { return other.isActiveWindow(); }));
    // The clock is not moved after this, so the box has had the keyboard for no time since it came
    // back, though a full settle time has passed since it first came.
    ASSERT_TRUE(activate());
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isVisible()) << "the moment was counted from the keyboard's first coming";

    click(*close);
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible()) << "a click did not act at once";
    EXPECT_EQ(ui::LastInputOf(*box), ui::LastInput::Click);
}

// Sends the same three kinds of input to a window twice, a typed letter, a shortcut and a click:
// first while it is held, when none may arrive, then after the hold has ended, when each must
// arrive exactly once.
TEST(HoldOwnersTest, AWindowHeldByARaisedBoxRefusesInputAndShowsItsBarsDisabledUntilTheBoxGoes) {
    testsupport::ensureQtApplication();
    QMainWindow frame;
    QMenu* file = frame.menuBar()->addMenu("&File");
    QAction* exit = file->addAction("E&xit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QToolBar* tools = frame.addToolBar("Tools");
    tools->addAction(exit);
    int exits = 0;
    QObject::connect(exit, &QAction::triggered, [&exits] { ++exits; });
    auto* central = new QWidget;
    auto* field = new QLineEdit(central);
    auto* button = new QPushButton("&Apply", central);
    button->move(0, 40);
    int applied = 0;
    QObject::connect(button, &QPushButton::clicked, [&applied] { ++applied; });
    // The frame takes over the central widget, and with it the field and the button that are its
    // children, so nothing here is deleted by hand.
    frame.setCentralWidget(central);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(runUntil([&] { return frame.isActiveWindow(); }));
    field->setFocus();
    // Typed as the keyboard types: the shortcuts are asked first.
    const auto type = [](QWidget& to, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        if (qt_sendShortcutOverrideEvent(&to, 0, key, modifiers, text))
            return;
        // The press alone is enough, as a line edit takes its text on the press.
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&to, &down);
    };
    QMessageBox box(QMessageBox::Question, "Confirm Task", "Run it now?", QMessageBox::Yes | QMessageBox::No);
    {
        // The hold is bound to this object's life, so the checks for a held window have to stay
        // inside the block.
        const ui::HoldOwners hold({&frame}, box);
        box.show();
        EXPECT_TRUE(ui::HoldOwners::Holds(frame));
        EXPECT_FALSE(frame.menuBar()->isEnabled());
        EXPECT_FALSE(tools->isEnabled());
        type(*field, Qt::Key_A, Qt::NoModifier, "a");
        type(*field, Qt::Key_Q, Qt::ControlModifier, {});
        click(*button);
        QCoreApplication::processEvents();
        EXPECT_EQ(field->text(), QString()) << "a key typed in the held window reached it";
        EXPECT_EQ(exits, 0) << "a shortcut of the held window acted";
        EXPECT_EQ(applied, 0) << "a click in the held window acted";
    }
    box.hide();
    // A window's shortcuts work only while it is active, so Ctrl+Q needs the frame in front again.
    frame.activateWindow();
    ASSERT_TRUE(runUntil([&] { return frame.isActiveWindow(); }));
    EXPECT_FALSE(ui::HoldOwners::Holds(frame));
    EXPECT_TRUE(frame.menuBar()->isEnabled());
    EXPECT_TRUE(tools->isEnabled());
    // The same input now works, which shows that it was the hold that stopped it before and not
    // the way the test sends it.
    type(*field, Qt::Key_A, Qt::NoModifier, "a");
    type(*field, Qt::Key_Q, Qt::ControlModifier, {});
    click(*button);
    EXPECT_EQ(field->text(), QString("a"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(applied, 1);
}

TEST(RaisedByProgramTest, AScopeMarksTheCurrentThreadAndTheUsersTurnInsideItDoesNot) {
    testsupport::ensureQtApplication();
    EXPECT_FALSE(ui::RaisedByProgram::now());
    {
        const ui::RaisedByProgram raised;
        EXPECT_TRUE(ui::RaisedByProgram::now());
        {
            // An inner scope made with false turns the mark off for its own length; when it ends,
            // the outer scope's mark is back.
            const ui::RaisedByProgram userTurn(false);
            EXPECT_FALSE(ui::RaisedByProgram::now());
        }
        EXPECT_TRUE(ui::RaisedByProgram::now());
        // Starts as true, so the check below also fails if the other thread never ran.
        bool onOtherThread = true;
        ui::LogicalThreads::instance().start([&] { onOtherThread = ui::RaisedByProgram::now(); });
        // Gives the new thread its turn before the result is read.
        ui::LogicalThreads::instance().yield();
        EXPECT_FALSE(onOtherThread) << "another logical thread took the scope";
    }
    EXPECT_FALSE(ui::RaisedByProgram::now());
}

} // namespace
