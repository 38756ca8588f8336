#include "ui/QtDialogs.h"

#include "runtime/SqliteLocks.h"
#include "ui/LogicalThreads.h"
#include "ui/ProgressWindow.h"
#include "ui/QtWait.h"
#include "ui/RaisedWindows.h"
#include "ui/ScreenPlacement.h"
#include "ui/TitleWidth.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>

namespace ui {

namespace {
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Shows the dialog modal to its owner, placed over it inside the screen's work area and with the keyboard (also
// over a progress window of the same owner), and lets the current logical thread wait until it is finished. The
// owner then takes the keyboard back, unless the user went on to another window: left to itself, the window manager
// may hand it to whatever window came up meanwhile (a reminder), where the next key would act.
// A box the program raises by itself comes up without the keyboard; closed, it gives the keyboard back to the
// program's window the user was in as it came up, or leaves it to the window manager, which gives it back to the
// program the user was typing in.
void waitFor(QDialog& dialog) {
    const bool raised = RaisedByProgram::now();
    if (raised)
        ShowRaised(dialog);
    else // the click that brought the box up ends where it was aimed, and the box keeps the keyboard
        waitUntilButtonsUp();
    // Marked modal to the window manager, a box is given the keyboard as it maps: one raised by the program holds
    // only its caller's thread, which waits for it.
    dialog.setWindowModality(raised ? Qt::NonModal : dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    PlaceOnScreen(dialog, dialog.parentWidget(), !raised);
    QWidget* userIn = QApplication::activeWindow();
    const QPointer<QWidget> owner = !raised ? dialog.parentWidget() : userIn && GivenByUser(*userIn) ? userIn : nullptr;
    // The windows of the waiting thread refuse input meanwhile, as a modal box's owner does.
    std::optional<HoldOwners> hold;
    if (raised) {
        hold.emplace(currentWindows(), dialog);
        dialog.show();
    } else {
        dialog.open();
    }
    dialog.raise();
    if (!raised)
        dialog.activateWindow();
    waitForSignal(&dialog, &QDialog::finished);
    hold.reset();
    const QWidget* active = QApplication::activeWindow();
    if (owner && owner->isVisible() && (!active || active == &dialog))
        owner->activateWindow();
}

struct ButtonMap {
    int value;
    QMessageBox::StandardButton qt;
};
constexpr ButtonMap buttonMap[] = {{button::Ok, QMessageBox::Ok},
                                   {button::Yes, QMessageBox::Yes},
                                   {button::No, QMessageBox::No},
                                   {button::Retry, QMessageBox::Retry},
                                   {button::Cancel, QMessageBox::Cancel}};

// A box is as wide as its text, and the window manager cuts a longer title short ("Applicati...e created"): the box
// is widened to its title and the title bar's icon and buttons.
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int wanted = TitleBarWidth(box, box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Hand:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// "WAV Files|*.WAV|All Files|*.*" as Qt's "WAV Files (*.WAV)" list. "*.*" stands for every file: taken as written
// it would leave out the many files whose names hold no dot.
QStringList nameFilters(std::string_view filter) {
    QStringList parts = qt(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
        for (QString& pattern : patterns)
            if (pattern.trimmed() == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}
// The extension a save dialog gives a name typed without one: the chosen type's, as "*.pdf" in "PDF Files (*.PDF
// *.pdf)" (the lower-case spelling where the type lists one); none for a type of every file.
QString extensionOf(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    QString found;
    for (const QString& pattern :
         nameFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString extension = pattern.mid(2);
        if (!pattern.startsWith(QLatin1String("*.")) || extension.isEmpty() || extension.contains(QLatin1Char('*')) ||
            extension.contains(QLatin1Char('?')))
            continue;
        if (extension == extension.toLower())
            return extension;
        if (found.isEmpty())
            found = extension.toLower();
    }
    return found;
}

bool hasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// A file dialog where a name typed with "*" or "?" and accepted shows the folder's entries that match it, as a
// filter, and is never taken as a file's name; a save dialog gives a name typed without an extension the chosen
// type's.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = name ? name->text().trimmed() : QString();
        if (fileMode() != QFileDialog::Directory && hasWildcard(typed)) {
            if (auto* entries = findChild<QFileSystemModel*>()) {
                entries->setNameFilters(typed.split(QLatin1Char(' '), Qt::SkipEmptyParts));
                entries->setNameFilterDisables(false);
            }
            return;
        }
        // A name typed without an extension gets the chosen type's.
        if (acceptMode() == QFileDialog::AcceptSave)
            setDefaultSuffix(extensionOf(selectedNameFilter()));
        QFileDialog::accept();
    }
};

// Icons and type names of a file dialog's entries by their names alone. Qt's own provider reads a file's first
// bytes when its name does not tell its type, as with the data files: the descriptor it opens and closes on the
// program's own data file would take the database's locks with it.
class NameOnlyIconProvider final : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        if (!info.isFile())
            return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
        return QIcon::fromTheme(typeOf(info).iconName(), QAbstractFileIconProvider::icon(File));
    }
    QString type(const QFileInfo& info) const override {
        if (!info.isFile())
            return QAbstractFileIconProvider::type(info);
        const QMimeType type = typeOf(info);
        // A name that tells nothing gives its extension, as "TPS File".
        if (type.isDefault())
            return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + QStringLiteral(" File");
        return type.comment();
    }

private:
    static QMimeType typeOf(const QFileInfo& info) {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

} // namespace

namespace {
// The answer of a box closed without a button: the way out it offers.
int closedAnswer(const MessageRequest& request) {
    if (!request.labels.empty())
        return 0;
    return (request.buttons & button::Cancel) ? button::Cancel
           : (request.buttons & button::No)   ? button::No
                                              : request.defaultButton;
}
} // namespace

int QtDialogs::showMessage(const MessageRequest& request) {
    // Once the program is closing down (the session's end, a halt) a further box would hold the end up: it is
    // answered as the boxes that were up are, closed without a button.
    if (LogicalThreads::instance().current().closingDown())
        return closedAnswer(request);
    QMessageBox box(qtIcon(request.icon), qt(request.title), qt(request.text), QMessageBox::NoButton,
                    ProgressWindow::Over(currentOwner()));
    box.setTextFormat(Qt::PlainText); // a stored text is shown as written
    if (!request.labels.empty()) {
        std::vector<QAbstractButton*> pressed;
        for (const std::string& label : request.labels)
            pressed.push_back(box.addButton(qt(label), QMessageBox::AcceptRole));
        if (request.defaultButton >= 1 && request.defaultButton <= int(pressed.size()))
            box.setDefaultButton(qobject_cast<QPushButton*>(pressed[std::size_t(request.defaultButton - 1)]));
        keepTitleWhole(box);
        waitFor(box);
        const auto found = std::find(pressed.begin(), pressed.end(), box.clickedButton());
        return found == pressed.end() ? 0 : int(found - pressed.begin()) + 1;
    }
    for (const ButtonMap& map : buttonMap)
        if (request.buttons & map.value) {
            box.addButton(map.qt);
            if (map.value == request.defaultButton)
                box.setDefaultButton(map.qt);
        }
    keepTitleWhole(box);
    waitFor(box);
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const ButtonMap& map : buttonMap)
        if (map.qt == chosen)
            return map.value;
    return closedAnswer(request);
}

void QtDialogs::showNotice(const MessageRequest& request) {
    if (LogicalThreads::instance().current().closingDown())
        return;
    // Nobody waits for it: the box goes when OK or its close button is pressed, or with its owner.
    auto* box =
        new QMessageBox(qtIcon(request.icon), qt(request.title), qt(request.text), QMessageBox::Ok, currentOwner());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    keepTitleWhole(*box);
    // Over its owner inside the work area, leaving the keyboard where the user has it.
    if (RaisedByProgram::now())
        ShowRaised(*box);
    PlaceOnScreen(*box, box->parentWidget(), false);
    box->show();
}

std::optional<std::string> QtDialogs::askFile(const FileRequest& request) {
    static NameOnlyIconProvider icons;
    FileDialog dialog(ProgressWindow::Over(currentOwner()), qt(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
    switch (request.mode) {
    case FileMode::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileMode::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case FileMode::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (request.mode != FileMode::Folder && !request.filter.empty())
        dialog.setNameFilters(nameFilters(request.filter));
    if (!request.file.empty()) {
        if (request.mode == FileMode::Folder)
            dialog.setDirectory(qt(request.file));
        else
            dialog.selectFile(qt(request.file));
    }
    while (true) {
        waitFor(dialog);
        if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        std::string chosen = dialog.selectedFiles().front().toStdString();
        // Written over, a data file the program has open would be destroyed under it.
        if (request.mode != FileMode::Save || !runtime::HeldDatabaseFile(chosen))
            return chosen;
        MessageRequest refusal;
        refusal.text = std::string(DataFileInUseText);
        refusal.title = request.title;
        refusal.icon = Icon::Exclamation;
        showMessage(refusal);
    }
}

std::unique_ptr<Progress> QtDialogs::showProgress(std::string_view title, std::string_view text) {
    return std::make_unique<ProgressWindow>(title, text, currentOwner());
}

} // namespace ui

namespace ui {

void CloseOpenQuestions() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
}

} // namespace ui
