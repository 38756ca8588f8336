#pragma once
// Escape and the close box of a progress window press its Cancel: the work decides when the window goes, hears of
// the press at once (a slice of work that cannot wait for the window's next event looks at it), and never loses
// the window unseen.

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace ui {

class PressesCancel : public QObject {
public:
    // Filters the events of the window; owned by it.
    static void Install(QWidget& window, QAbstractButton& cancel) {
        window.installEventFilter(new PressesCancel(cancel, &window));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                            (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!escape && event->type() != QEvent::Close)
            return false;
        event->ignore();
        if (cancel_.isEnabled())
            cancel_.click();
        return true;
    }

private:
    PressesCancel(QAbstractButton& cancel, QObject* parent) : QObject(parent), cancel_(cancel) {}

    QAbstractButton& cancel_;
};

} // namespace ui
