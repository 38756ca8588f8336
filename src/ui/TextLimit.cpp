#include "ui/TextLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

constexpr char LimitProperty[] = "textLimitBytes";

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

void limitLine(QLineEdit* edit, std::size_t bytes) {
    edit->setMaxLength(int(std::min<std::size_t>(bytes, std::size_t(edit->maxLength()))));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, bytes](const QString& text) {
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
        QApplication::beep();
    });
}

void limitDocument(QWidget* owner, QTextDocument* document, std::size_t bytes) {
    QObject::connect(document, &QTextDocument::contentsChange, owner, [document, bytes](int from, int, int added) {
        const QString text = document->toPlainText();
        const std::size_t size = utf8Size(text);
        if (size <= bytes)
            return;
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
        QApplication::beep();
    });
}

} // namespace

void LimitText(QWidget* control, std::size_t bytes) {
    if (!control || bytes == 0 || control->property(LimitProperty).isValid())
        return;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        control = combo->isEditable() ? combo->lineEdit() : nullptr;
    if (!control)
        return;
    control->setProperty(LimitProperty, qulonglong(bytes));
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        limitLine(edit, bytes);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        limitDocument(text, text->document(), bytes);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        limitDocument(plain, plain->document(), bytes);
}

} // namespace ui
