#include "ui/PlainText.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

namespace ui {

QString PlainTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

QString ShownText(const QString& text, bool guessed) {
    if (!guessed || !Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString LabelText(const QLabel& label, const QString& stored) {
    if (!label.buddy())
        return stored; // only a prompt reads "&" as a mnemonic
    QString text = stored;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Watches every widget of the program: a label is made plain before it is first shown, and a tool tip that Qt
// would read as markup is shown escaped. Tool tip labels are Qt's own and take what showText gives them.
class PlainTextFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            auto* label = qobject_cast<QLabel*>(watched);
            if (label && !(label->windowFlags() & Qt::ToolTip) && !label->property(RichTextProperty).toBool())
                label->setTextFormat(Qt::PlainText);
        } else if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            return showTip(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event));
        }
        return false;
    }

private:
    static bool showTip(QWidget* widget, QHelpEvent* help) {
        QString tip = widget->toolTip();
        QRect area;
        if (auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget()); view && view->viewport() == widget) {
            const QModelIndex index = view->indexAt(help->pos());
            if (!index.isValid())
                return false;
            tip = index.data(Qt::ToolTipRole).toString();
            area = view->visualRect(index);
        }
        if (tip.isEmpty() || !Qt::mightBeRichText(tip))
            return false; // Qt shows it as it is
        QToolTip::showText(help->globalPos(), PlainTip(tip), widget, area, widget->toolTipDuration());
        return true;
    }
};

} // namespace ui

namespace {
void installPlainTextFilter() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new ui::PlainTextFilter(app));
}
} // namespace

// From the moment the application object exists, before any window is made.
Q_COREAPP_STARTUP_FUNCTION(installPlainTextFilter)
