#include "ui/TextLimit.h"

#include "ui/Controls.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

constexpr char LimitProperty[] = "textLimitBytes";
constexpr char NoteProperty[] = "textLimitNote";

std::size_t utf8Size(QStringView text) {
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

// How many characters from the end of text must go to free `excess` bytes (a surrogate pair goes whole).
qsizetype charsToDrop(QStringView text, std::size_t excess) {
    qsizetype drop = 0;
    std::size_t freed = 0;
    while (freed < excess && drop < text.size()) {
        const qsizetype at = text.size() - drop - 1;
        if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) {
            freed += 4;
            drop += 2;
        } else {
            freed += utf8Size(text.mid(at, 1));
            ++drop;
        }
    }
    return drop;
}

// The layout among `layout` and those nested in it that holds the widget itself, or nullptr.
QLayout* layoutHolding(QLayout* layout, QWidget* widget) {
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layoutHolding(layout->itemAt(i)->layout(), widget))
            return inner;
    return nullptr;
}

// Puts the note under the widget in its layout, or beside it where the cell below is taken; false when the layout
// has room for neither.
bool placeNote(QLayout* layout, QWidget* widget, QLabel* note) {
    const int index = layout->indexOf(widget);
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->insertWidget(index + 1, note);
        return true;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (!grid->itemAtPosition(row + rows, column)) {
            grid->addWidget(note, row + rows, column, 1, columns);
            return true;
        }
        if (!grid->itemAtPosition(row, column + columns)) {
            grid->addWidget(note, row, column + columns, rows, 1);
            return true;
        }
        return false;
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(widget, &row, &role);
        form->insertRow(row + 1, note);
        return true;
    }
    return false;
}

QLabel* noteOf(const QWidget* control) {
    return qobject_cast<QLabel*>(control->property(NoteProperty).value<QObject*>());
}

// The control's note, made the first time it is needed: under the control, or under the nearest of its holders
// (a group, a page) whose layout has room.
QLabel* makeNote(QWidget* control) {
    if (QLabel* note = noteOf(control))
        return note;
    auto* note = new QLabel;
    note->setObjectName(control->objectName() + QStringLiteral("CutNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setProperty(CutNoteProperty, true);
    bool placed = false;
    for (QWidget* widget = control; widget && !widget->isWindow() && !placed; widget = widget->parentWidget()) {
        QWidget* parent = widget->parentWidget();
        if (QLayout* layout = parent ? layoutHolding(parent->layout(), widget) : nullptr)
            placed = placeNote(layout, widget, note);
    }
    if (!placed) { // a form laid out by hand: the note sits at the foot of the control's window
        note->setParent(control->window());
        if (auto* column = qobject_cast<QBoxLayout*>(control->window()->layout()))
            column->addWidget(note);
    }
    control->setProperty(NoteProperty, QVariant::fromValue<QObject*>(note));
    QObject::connect(control, &QObject::destroyed, note, &QObject::deleteLater);
    return note;
}

QString grouped(qsizetype number) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

// Tells in the window that the control's text was cut to what the field holds; the field is named by the control's
// prompt unless a name is given.
void showCut(QWidget* control, const QString& kept, std::size_t bytes, QString name = {}) {
    const qsizetype characters = kept.toUcs4().size();
    if (name.isEmpty())
        name = QString::fromStdString(ShownPromptOf(control));
    if (name.endsWith(QLatin1Char('.'))) // a prompt written as a sentence
        name.chop(1);
    QString text = name + QStringLiteral(": cut to ") + grouped(characters) + QStringLiteral(" characters");
    if (utf8Size(kept) != std::size_t(characters))
        text += QStringLiteral(" (the field holds ") + grouped(qsizetype(bytes)) + QStringLiteral(" bytes)");
    QLabel* note = makeNote(control);
    note->setText(text);
    note->show();
}

// Once the text fits with room to spare, the last cut no longer stands.
void settle(const QWidget* control, QStringView text, std::size_t bytes) {
    if (QLabel* note = noteOf(control); note && utf8Size(text) < bytes)
        note->hide();
}

// The cut is told under `named`: the entry (or its drop list), or the list whose cell it edits, naming the field
// `name` then.
void limitLine(QWidget* named, QLineEdit* edit, std::size_t bytes, const QString& name = {}) {
    edit->setMaxLength(int(std::min<std::size_t>(bytes, std::size_t(edit->maxLength()))));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [named, edit, bytes, name](const QString& text) {
        const std::size_t size = utf8Size(text);
        if (size <= bytes)
            return;
        // What was typed or pasted ends at the cursor: it is cut from there back.
        const int cursor = edit->cursorPosition();
        const qsizetype drop = std::min<qsizetype>(charsToDrop(QStringView(text).left(cursor), size - bytes), cursor);
        QString kept = text;
        kept.remove(cursor - drop, drop);
        if (utf8Size(kept) > bytes) // more than the typing went over: the end goes
            kept.chop(charsToDrop(kept, utf8Size(kept) - bytes));
        edit->setText(kept);
        edit->setCursorPosition(int(std::min<qsizetype>(cursor - drop, kept.size())));
        showCut(named, kept, bytes, name);
    });
    // The entry's own length refused a key or cut a paste.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [named, edit, bytes, name] {
        if (edit->text().size() >= edit->maxLength())
            showCut(named, edit->text(), bytes, name);
    });
    // A cell's entry opens on another cell's text: only what the user changes there settles the line.
    const auto settles = name.isEmpty() ? &QLineEdit::textChanged : &QLineEdit::textEdited;
    QObject::connect(edit, settles, edit, [named, edit, bytes](const QString& text) {
        if (text.size() < edit->maxLength())
            settle(named, text, bytes);
    });
}

// The entries of a list's cells, each held to its column's field.
class CellLimits final : public QStyledItemDelegate {
public:
    CellLimits(QAbstractItemView* list, std::vector<std::size_t> columnBytes)
        : QStyledItemDelegate(list), list_(list), columnBytes_(std::move(columnBytes)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const std::size_t column = std::size_t(index.column());
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && column < columnBytes_.size() && columnBytes_[column])
            limitLine(list_, line, columnBytes_[column],
                      index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return editor;
    }

private:
    QAbstractItemView* list_;
    std::vector<std::size_t> columnBytes_;
};

QString controlText(const QWidget* control) {
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* text = qobject_cast<const QTextEdit*>(control))
        return text->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    return {};
}

void limitDocument(QWidget* owner, QTextDocument* document, std::size_t bytes) {
    QObject::connect(
        document, &QTextDocument::contentsChange, owner, [owner, document, bytes](int from, int, int added) {
            const QString text = document->toPlainText();
            const std::size_t size = utf8Size(text);
            if (size <= bytes) {
                settle(owner, text, bytes);
                return;
            }
            const qsizetype end = std::min<qsizetype>(from + added, text.size());
            const qsizetype start = std::clamp<qsizetype>(from, 0, end);
            qsizetype drop = charsToDrop(QStringView(text).mid(start, end - start), size - bytes);
            qsizetype dropEnd = end;
            if (drop == end - start && utf8Size(QStringView(text).mid(start, end - start)) < size - bytes) {
                // Longer than the limit before this change: the end goes.
                dropEnd = text.size();
                drop = charsToDrop(text, size - bytes);
            }
            QTextCursor cursor(document);
            cursor.setPosition(int(dropEnd - drop));
            cursor.setPosition(int(dropEnd), QTextCursor::KeepAnchor);
            cursor.removeSelectedText(); // changes the document again, now within the limit
            showCut(owner, document->toPlainText(), bytes);
        });
}

} // namespace

void LimitText(QWidget* control, std::size_t bytes) {
    if (!control || bytes == 0 || control->property(LimitProperty).isValid())
        return;
    QWidget* named = control;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        control = combo->isEditable() ? combo->lineEdit() : nullptr;
    if (!control)
        return;
    named->setProperty(LimitProperty, qulonglong(bytes));
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        limitLine(named, edit, bytes);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        limitDocument(text, text->document(), bytes);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        limitDocument(plain, plain->document(), bytes);
}

void LimitCellTexts(QAbstractItemView* list, std::vector<std::size_t> columnBytes) {
    if (list)
        list->setItemDelegate(new CellLimits(list, std::move(columnBytes)));
}

void ShowCut(QWidget* control) {
    if (const QVariant bytes = control ? control->property(LimitProperty) : QVariant(); bytes.isValid())
        showCut(control, controlText(control), std::size_t(bytes.toULongLong()));
}

QLabel* CutNote(const QWidget* control) {
    return control ? noteOf(control) : nullptr;
}

} // namespace ui
