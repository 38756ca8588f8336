#include "ui/Dialogs.h"
#include "runtime/SqliteConnection.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "ui/LogicalThreads.h"
#include "ui/QtDialogs.h"
#include "ui/WindowTestDriver.h"

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
class DialogsTest : public ::testing::Test {
protected:
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    ui::ScriptedDialogs& scripted = driver.dialogs();
};

// Real Qt dialogs for the length of a test.
class QtDialogsTest : public DialogsTest {
protected:
    QtDialogsTest() { previous = ui::installDialogs(std::make_unique<ui::QtDialogs>()); }
    ~QtDialogsTest() override { ui::installDialogs(std::move(previous)); }

    QMessageBox* box(const QString& text) const {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible() && found->text() == text)
                return found;
        return nullptr;
    }

    std::unique_ptr<ui::Dialogs> previous;
};
} // namespace

TEST_F(DialogsTest, TheDefaultButtonIsTheFirstOfTheSetUnlessGiven) {
    scripted.answerMessage(ui::button::Retry);
    scripted.answerMessage(ui::button::Cancel);
    ui::dialogs().message("Try again?", "Error", ui::Icon::Hand, ui::button::Retry | ui::button::Cancel);
    ui::dialogs().message("Sure?", "Question", ui::Icon::Question, ui::button::Yes | ui::button::Cancel,
                          ui::button::Cancel);
    ASSERT_EQ(scripted.shown().size(), 2u);
    EXPECT_EQ(scripted.shown()[0].defaultButton, ui::button::Retry);
    EXPECT_EQ(scripted.shown()[1].defaultButton, ui::button::Cancel);
    EXPECT_TRUE(scripted.unexpected().empty());
}

TEST_F(DialogsTest, UnscriptedOrMismatchedPromptsAreReported) {
    EXPECT_EQ(ui::dialogs().message("Unasked", "T", ui::Icon::None, ui::button::Yes | ui::button::Cancel),
              ui::button::Cancel);
    scripted.answerMessage(ui::button::Yes, "expected words");
    EXPECT_EQ(ui::dialogs().message("other words", "T", ui::Icon::None, ui::button::Yes | ui::button::No),
              ui::button::Yes);
    EXPECT_EQ(scripted.unexpected().size(), 2u);
}

TEST_F(DialogsTest, AChosenFileMakesItsFolderCurrentUnlessKept) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(folder / "sounds");
    scripted.answerFile((folder / "sounds" / "alarm.wav").string());
    auto chosen = ui::dialogs().chooseFile({"Select WAV File for Alarm", "", "WAV Files|*.WAV"});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::current_path(), folder / "sounds");

    std::filesystem::current_path(before);
    scripted.answerFile((folder / "sounds" / "other.wav").string());
    ui::FileRequest keep{"Select a Program", "", "All Files|*.*"};
    keep.keepFolder = true;
    EXPECT_TRUE(ui::dialogs().chooseFile(keep));
    EXPECT_EQ(std::filesystem::current_path(), before);

    scripted.answerFile(""); // cancelled
    EXPECT_FALSE(ui::dialogs().chooseFile({"Select Folder", "", "", ui::FileMode::Folder}));
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(scripted.shown().back().title, "Select Folder");
}

TEST_F(DialogsTest, AProgressWindowRecordsWhatItShowedAndCanBeCancelled) {
    scripted.cancelProgressAt(40);
    auto progress = ui::dialogs().openProgress("Processing Records", "0% Completed");
    int done = 0;
    for (int percent = 0; percent <= 100 && !progress->cancelled(); percent += 20, ++done)
        progress->setPercent(percent);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(scripted.shown().back().title, "Processing Records");
    EXPECT_EQ(scripted.shown().back().text, "0% Completed");
    EXPECT_EQ(scripted.shown().back().percents, (std::vector<int>{0, 20, 40}));
}

TEST_F(QtDialogsTest, ABoxWaitsOnItsOwnThreadAndBoxesMayCloseInAnyOrder) {
    int first = 0, second = 0;
    driver.start(
        [&] { first = ui::dialogs().message("First?", "One", ui::Icon::Question, ui::button::Yes | ui::button::No); });
    driver.start([&] {
        second = ui::dialogs().message("Second?", "Two", ui::Icon::Question, ui::button::Yes | ui::button::No);
    });
    ASSERT_NE(box("First?"), nullptr);
    ASSERT_NE(box("Second?"), nullptr);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 2);

    // The box opened first is answered first: its thread goes on while the other box stays open.
    box("First?")->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(first, ui::button::Yes);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 1);

    box("Second?")->button(QMessageBox::No)->click();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(second, ui::button::No);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
}

// A notice asks nothing: its thread goes on at once, while the box stands until it is closed.
TEST_F(QtDialogsTest, ANoticeHoldsNobodyAndStandsUntilClosed) {
    bool wentOn = false;
    driver.start([&] {
        ui::dialogs().notify("The hot keys Ctrl-Alt-J, Ctrl-Alt-G cannot be used", "Hot Key", ui::Icon::Exclamation);
        wentOn = true;
    });
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0) << "the thread waits for the notice";
    QMessageBox* shown = box("The hot keys Ctrl-Alt-J, Ctrl-Alt-G cannot be used");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->windowTitle(), "Hot Key");
    testsupport::saveScreenshot(shown, "HotKeyNotice");
    QPointer<QMessageBox> kept(shown);
    shown->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(driver.waitIdle());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull()) << "the closed notice stays behind";
}

// The first start's "New Database" box: its title, longer than its text, is not cut short by the title bar.
TEST_F(QtDialogsTest, ABoxIsWideEnoughForItsTitleAndTheTitleBarsButtons) {
    const QString title = QStringLiteral("Application data will be created");
    driver.start([&] { ui::dialogs().message("New Database", title.toStdString(), ui::Icon::Information); });
    QMessageBox* shown = box("New Database");
    ASSERT_NE(shown, nullptr);
    const QFontMetrics metrics(shown->font());
    EXPECT_GE(shown->width(), metrics.horizontalAdvance(title) + 4 * metrics.height());
    shown->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(driver.waitIdle());
}

// A box with buttons of its own answers the number of the one pressed, counted from 1; closed without one, 0.
// Return presses the one it defaults to.
TEST_F(QtDialogsTest, ABoxWithItsOwnButtonsAnswersTheNumberPressed) {
    const auto ask = [&](std::function<void(QMessageBox&)> answer, int defaultChoice = 0) {
        int chosen = -1;
        driver.start([&] {
            chosen =
                ui::dialogs().choose("Go on?", "Step", ui::Icon::Exclamation, {"Yes", "Later", "Stop"}, defaultChoice);
        });
        QMessageBox* shown = box("Go on?");
        EXPECT_NE(shown, nullptr);
        if (shown)
            answer(*shown);
        EXPECT_TRUE(driver.waitIdle());
        return chosen;
    };
    const auto press = [](const QString& label) {
        return [label](QMessageBox& shown) {
            for (QAbstractButton* button : shown.buttons())
                if (button->text() == label)
                    button->click();
        };
    };
    EXPECT_EQ(ask(press("Later")), 2);
    EXPECT_EQ(ask(press("Stop")), 3);
    EXPECT_EQ(ask([](QMessageBox& shown) { shown.reject(); }), 0);
    const auto pressReturn = [](QMessageBox& shown) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown, &key);
    };
    EXPECT_EQ(ask(pressReturn, 2), 2);
    EXPECT_EQ(ask(pressReturn, 3), 3);
}

TEST_F(QtDialogsTest, AProgressWindowHearsCancelEscapeAndItsCloseBox) {
    const std::function<void(QWidget&)> cancels[] = {
        [](QWidget& window) { window.findChild<QPushButton*>("CancelButton")->click(); },
        [](QWidget& window) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &escape);
        },
        [](QWidget& window) { window.close(); }};
    for (const auto& cancel : cancels) {
        int steps = 0;
        // Started without waiting: the thread never rests until Cancel is pressed.
        ui::LogicalThreads::instance().start([&] {
            auto progress = ui::dialogs().openProgress("Processing Records", "0% Completed");
            for (int percent = 0; !progress->cancelled(); percent = (percent + 1) % 100, ++steps)
                progress->setPercent(percent);
        });
        // The loop yields on every step: let it run a little, then cancel.
        for (int round = 0; round < 10; ++round)
            QCoreApplication::sendPostedEvents();
        QWidget* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == "Processing Records")
                window = widget;
        ASSERT_NE(window, nullptr);
        cancel(*window);
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_GT(steps, 0);
        EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
    }
}

TEST_F(QtDialogsTest, AFileDialogsAllFilesFilterShowsFilesWithoutADot) {
    std::optional<std::string> chosen = std::string("unset");
    driver.start([&] { chosen = ui::dialogs().chooseFile({"Choose a File", "", "Scripts|*.sh;*.py|All Files|*.*"}); });
    QFileDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
            dialog = found;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Choose a File");
    EXPECT_EQ(dialog->nameFilters().join(QLatin1Char('|')).toStdString(), "Scripts (*.sh *.py)|All Files (*)");
    dialog->reject();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(chosen, std::nullopt);
}

// A file dialog on the data folder names the files and their types without reading them: a descriptor opened and
// closed on a data file the program has open would take the database's locks with it.
TEST_F(QtDialogsTest, AFileDialogNamesTheFilesOfAFolderWithoutReadingThem) {
    const std::filesystem::path data = folder / "QV97.TPS";
    std::ofstream(data, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(4080, '\0');
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, data.c_str(), IN_OPEN), 0);
    auto opened = [watch] {
        alignas(inotify_event) char events[4096];
        return ::read(watch, events, sizeof events) > 0;
    };
    driver.start([&] { ui::dialogs().chooseFile({"Choose a File", (folder / "out.csv").string(), "All Files|*.*"}); });
    QFileDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
            dialog = found;
    ASSERT_NE(dialog, nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The dialog's model lists the folder and learns each file's icon and type on a thread of its own.
    const QString path = QString::fromStdString(data.string());
    QElapsedTimer waited;
    waited.start();
    while ((!model->index(path).isValid() || model->type(model->index(path)).isEmpty()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QModelIndex index = model->index(path);
    ASSERT_TRUE(index.isValid());
    EXPECT_FALSE(model->type(index).isEmpty());
    EXPECT_FALSE(model->data(index, Qt::DecorationRole).isNull());
    EXPECT_FALSE(opened()) << "the dialog read the data file";
    // Qt's own provider reads such a file to learn its type, and the watch sees it.
    QFileIconProvider().type(QFileInfo(path));
    EXPECT_TRUE(opened());
    dialog->reject();
    ASSERT_TRUE(driver.waitIdle());
    ::close(watch);
}

// A save dialog answered with a data file the program has open asks again: writing there would destroy it.
TEST_F(QtDialogsTest, ASaveDialogRefusesADataFileInUse) {
    const std::filesystem::path data = folder / "QV97.TPS";
    runtime::FileErrorState error;
    auto connection = runtime::SqliteConnection::forThread(data, true, error);
    ASSERT_TRUE(connection && connection->exec("CREATE TABLE t(x)", error)) << error.cause();
    auto dialog = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
                return found;
        return static_cast<QFileDialog*>(nullptr);
    };
    // The dialog's own question whether to replace a file that is there is answered Yes.
    auto replace = [this] {
        QTimer::singleShot(0, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* question = qobject_cast<QMessageBox*>(widget); question && question->isVisible())
                    question->button(QMessageBox::Yes)->click();
        });
    };
    std::optional<std::string> chosen;
    driver.start([&] {
        chosen = ui::dialogs().chooseFile(
            {"Export File", (folder / "out.csv").string(), "All Files|*.*", ui::FileMode::Save, true});
    });
    ASSERT_NE(dialog(), nullptr);
    // Typed as a user types the name.
    auto type = [&](const std::filesystem::path& file) {
        dialog()->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file.string()));
    };
    type(data);
    replace();
    static_cast<QDialog*>(dialog())->accept();
    ASSERT_TRUE(driver.waitIdle());
    QMessageBox* refused = box(QString::fromUtf8(ui::DataFileInUseText.data(), ui::DataFileInUseText.size()));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->windowTitle(), "Export File");
    refused->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_NE(dialog(), nullptr) << "the dialog asks again";
    type(folder / "other.csv");
    static_cast<QDialog*>(dialog())->accept();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(chosen, (folder / "other.csv").string());
}

namespace {
QFileDialog* shownFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// Types the name into the save dialog's name box and presses Return there, as a user does.
void typeAndReturn(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(name);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}
} // namespace

// A name typed without an extension is saved with the chosen type's; one that has an extension, or a type of every
// file, keeps the name as typed.
TEST_F(QtDialogsTest, ASaveDialogGivesANameWithoutExtensionTheChosenTypes) {
    struct Case {
        const char* filter;
        int type; // the type chosen in the dialog
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"PDF Files|*.PDF;*.pdf|All Files|*.*", 0, "schedule", "schedule.pdf"},
        {"Export Files|*.CSV;*.csv|All Files|*.*", 0, "contacts", "contacts.csv"},
        {"Export Files|*.CSV;*.csv|All Files|*.*", 0, "contacts.txt", "contacts.txt"},
        {"Export Files|*.CSV;*.csv|All Files|*.*", 1, "contacts", "contacts"},
        {"Export File (*.QVS)|*.qvs|Text (*.TXT)|*.txt|All|*.*", 1, "steps", "steps.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.typed);
        std::optional<std::string> chosen;
        driver.start([&] {
            chosen = ui::dialogs().chooseFile({"Save", (folder / "x").string(), c.filter, ui::FileMode::Save, true});
        });
        QFileDialog* dialog = shownFileDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter(dialog->nameFilters().at(c.type));
        typeAndReturn(*dialog, QString::fromUtf8(c.typed));
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(chosen, (folder / c.saved).string());
        EXPECT_EQ(shownFileDialog(), nullptr);
    }
}

// "*" or "?" in the name filters the dialog's list by it and is never answered as a file's name; a plain name typed
// afterwards is.
TEST_F(QtDialogsTest, AWildcardTypedInAFileDialogFiltersItsListAndIsNeverTheAnswer) {
    for (const char* name : {"a.csv", "b.csv", "notes.txt"})
        std::ofstream(folder / name) << "x";
    std::optional<std::string> chosen = std::string("unset");
    driver.start([&] {
        chosen = ui::dialogs().chooseFile({"Export", (folder / "out.csv").string(),
                                           "Export Files|*.CSV;*.csv|All Files|*.*", ui::FileMode::Save, true});
    });
    QFileDialog* dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    for (const char* typed : {"*", "*.txt", "?.csv"}) {
        SCOPED_TRACE(typed);
        typeAndReturn(*dialog, QString::fromUtf8(typed));
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(shownFileDialog(), dialog) << "the dialog was answered";
        EXPECT_EQ(chosen, "unset");
        EXPECT_EQ(model->nameFilters(), QStringList{QString::fromUtf8(typed)});
        EXPECT_FALSE(std::filesystem::exists(folder / typed));
    }
    typeAndReturn(*dialog, QStringLiteral("final"));
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(chosen, (folder / "final.csv").string());
}

// A box shown while long work's progress window is up belongs to that window: owned by the caller, the box would be
// held behind the progress window, which is modal to the same caller, and never get the keyboard.
TEST_F(QtDialogsTest, ABoxShownOverAProgressWindowBelongsToItAndIsTheModalWindowInFront) {
    const QString text = QStringLiteral("Unrecognized script action: Juggle");
    int answer = 0;
    driver.start([&] {
        auto progress = ui::dialogs().openProgress("Processing Records", "Importing");
        answer = ui::dialogs().message(text.toStdString(), "Import Error");
    });
    QMessageBox* shown = box(text);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->parentWidget(), nullptr);
    EXPECT_EQ(shown->parentWidget()->objectName(), "ProgressWindow");
    EXPECT_EQ(QApplication::activeModalWidget(), shown);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(shown, &enter);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(answer, ui::button::Ok);
}
