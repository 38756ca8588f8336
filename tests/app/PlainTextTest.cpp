// Stored text that looks like markup, shown in every place that shows the user's text: the frame's status zone,
// the tray tip, tool tips (a control's and a list cell's), message boxes, the reminder window, list cells and
// labels. Each shows the text word for word, never rendered as markup nor with an "&" taken for a mnemonic.

#include "FrameFixture.h"

#include "desktop/QtTrayIcon.h"
#include "platform/FakeSoundPlayer.h"
#include "schedule/QtReminderWindows.h"
#include "support/EngineFakes.h"
#include "ui/Controls.h"
#include "ui/ListDelegate.h"
#include "ui/PlainText.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString Stored = QStringLiteral("<b>x</b> &amp; <i> Tom & Jerry");

// What a label puts on the screen: its text as plain words (a prompt's mnemonic marks taken out), or its markup
// rendered.
QString labelShows(const QLabel& label) {
    QString text = label.text();
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    if (label.buddy()) {
        QString shown;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size())
                ++i; // "&&" shows one "&"; "&x" underlines x
            shown += text[i];
        }
        return shown;
    }
    return text;
}

// The tool tip Qt shows when the pointer rests on the widget at pos.
QString tipShown(QWidget* widget, QPoint pos = {2, 2}) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? ui::ShownText(QToolTip::text()) : QString();
}

class PlainTextTest : public ::testing::Test, protected frametest::FrameFixture {};

TEST_F(PlainTextTest, StoredTextIsShownWordForWordWhereverItAppears) {
    const std::string stored = Stored.toStdString();
    const std::vector<std::pair<std::string, std::function<QString()>>> places = {
        {"status zone",
         [&] {
             startFrame();
             frame()->SetStatusText(2, stored);
             return labelShows(*qobject_cast<QLabel*>(driver.control("StatusZone2")));
         }},
        {"tray tip, as a tray host over D-Bus is told it (a plain title)",
         [&] {
             desktop::QtTrayIcon icon;
             icon.setTip(stored);
             return icon.givenTip();
         }},
        {"tray tip, docked in an X tray",
         [&] {
             // There the icon is a window of the program's own that carries the icon's tip as its tool tip and
             // shows it when the pointer rests on it.
             desktop::QtTrayIcon icon;
             icon.setTip(stored);
             QWidget docked;
             docked.setToolTip(icon.givenTip());
             docked.show();
             return tipShown(&docked);
         }},
        {"tool tip",
         [&] {
             QLineEdit entry;
             entry.setToolTip(Stored);
             entry.show();
             return tipShown(&entry);
         }},
        {"list cell tool tip",
         [&] {
             QListWidget list;
             auto* row = new QListWidgetItem(QStringLiteral("row"), &list);
             row->setToolTip(Stored);
             list.show();
             return tipShown(list.viewport(), list.visualItemRect(row).center());
         }},
        {"list cell",
         [&] {
             QListWidget list;
             ui::ListDelegate delegate;
             list.setItemDelegate(&delegate);
             new QListWidgetItem(Stored, &list);
             // The style draws the cell's text as plain text; the delegate hands it the row's text unchanged.
             return delegate.displayText(list.model()->index(0, 0).data(), QLocale());
         }},
        {"message box",
         [&] {
             auto previous = ui::installDialogs(std::make_unique<ui::QtDialogs>());
             driver.start([&] { ui::dialogs().message(stored, "Stored", ui::Icon::Information); });
             QString shown;
             for (QWidget* widget : QApplication::topLevelWidgets())
                 if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                     shown = labelShows(*box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
                     box->button(QMessageBox::Ok)->click();
                 }
             EXPECT_TRUE(driver.waitIdle());
             ui::installDialogs(std::move(previous));
             return shown;
         }},
        {"reminder",
         [&] {
             enginetest::RecordingLog reminderLog;
             platform::FakeSoundPlayer sound;
             engine::QtReminderWindows windows{reminderLog, sound};
             driver.start([&] { windows.showModal({stored, "text", ""}); });
             auto* title = qobject_cast<QLabel*>(driver.control("TitleText"));
             const QString shown = title ? labelShows(*title) : QString();
             EXPECT_TRUE(driver.press("CloseButton")) << driver.problem();
             return shown;
         }},
        {"label showing a field",
         [&] {
             QWidget form;
             auto* column = new QVBoxLayout(&form);
             auto* prompt = new QLabel(QStringLiteral("&Name:"));
             auto* entry = new QLineEdit;
             prompt->setBuddy(entry);
             column->addWidget(prompt);
             column->addWidget(entry);
             form.show();
             ui::SetControlValue(prompt, stored); // a prompt whose words come from the data
             return labelShows(*prompt);
         }},
    };
    for (const auto& [place, shown] : places) {
        SCOPED_TRACE(place);
        EXPECT_EQ(shown().toStdString(), stored);
    }
}

} // namespace
