#pragma once
// A key that presses an entry's lookup button: every "..." button of a window is paired with the control before
// it in tab order, and the lookup key pressed in either presses the button (the key itself goes no further).

#include <QObject>
#include <QPointer>

#include <vector>

class QAbstractButton;
class QWidget;

namespace desktop {

class AutoLookupClass : public QObject {
public:
    struct Pair {
        QPointer<QWidget> entry;
        QPointer<QAbstractButton> button;
    };

    AutoLookupClass() = default;
    ~AutoLookupClass() override;

    // key: a runtime key code (F4 is 115).
    void Init(QWidget* window, int key);
    void Kill();

    const std::vector<Pair>& Pairs() const { return pairs_; }
    int LookupKey = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Pair> pairs_;
};

} // namespace desktop
