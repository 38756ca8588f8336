/*
 * Drives a tab sheet as a wizard. Button presses and pages turned from outside arrive in TakeEvent
 * and move the page number in pages_; TakeNewSelection then carries that number over to the sheet
 * and the buttons. ReadSheet copies the tabs' visibility into pages_ before a step, so tabs hidden
 * while the form is open are taken into account. pages_ counts from 1 and the sheet from 0, hence
 * the ones added and taken away between them.
 */
#include "desktop/FormWizardClass.h"

#include "ui/Controls.h"
#include "ui/Events.h"
#include "ui/WindowManager.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace desktop {

void FormWizardClass::Init(ui::WindowManager& window, QTabWidget* sheet, QPushButton* back, QPushButton* next, int mode,
                           bool validateOnNext, bool coexistOkNext, bool skipHidden, QPushButton* cancel,
                           QPushButton* ok) {
    sheet_ = sheet;
    back_ = back;
    next_ = next;
    cancel_ = cancel;
    ok_ = ok;
    ValidateOnNext = validateOnNext;
    CoexistOkNext = coexistOkNext;
    pages_.SkipHidden = skipHidden;
    wizardActive_ = mode == 1;
    // A repeated Init binds new controls but must not add this component to the window a second
    // time.
    if (!added_) {
        window.AddItem(*this);
        added_ = true;
    }
    // pages_ learns of the tabs only through the hidden list, so the sheet is read before the
    // range is worked out, and the range before the first page is taken from it.
    ReadSheet();
    pages_.ResetRange();
    pages_.CurTabNum = pages_.MinTab;
    if (wizardActive_) {
        if (sheet_)
            sheet_->tabBar()->hide();
        if (CoexistOkNext && ok_ && next_) {
            // OK takes Next's place; the two show by turns.
            if (auto* row =
                    qobject_cast<QBoxLayout*>(next_->parentWidget() ? next_->parentWidget()->layout() : nullptr);
                row && row->indexOf(next_) >= 0 && row->indexOf(ok_) >= 0) {
                // OK comes out first because that can shift Next's index, which is looked up
                // afterwards. With Back, OK and Next at 0, 1 and 2, Next moves to 1 and OK goes in
                // at 2.
                row->removeWidget(ok_);
                row->insertWidget(row->indexOf(next_) + 1, ok_);
            } else {
                // Without a box layout holding both buttons, OK is laid over Next's place;
                // TakeNewSelection shows one of them at a time.
                ok_->setGeometry(next_->geometry());
            }
        }
    } else {
        if (back_)
            back_->hide();
        if (next_)
            next_->hide();
        if (ok_)
            ok_->show();
    }
    TakeNewSelection();
}

ui::Level FormWizardClass::TakeEvent(int event, QObject* control, int) {
    if (event == ui::event::Accepted)
        TakeAccepted(control);
    else if (event == ui::event::NewSelection && control && control == sheet_.data() && wizardActive_) {
        // The sheet was turned to another page from outside (a required field brought forward): follow it when
        // that page can be reached.
        const int tab = sheet_->currentIndex() + 1;
        ReadSheet();
        pages_.ResetRange();
        // Should the turn made by TakeNewSelection come back as this event, the tab equals
        // CurTabNum by then and nothing more happens.
        if (tab != pages_.CurTabNum && tab >= pages_.MinTab && tab <= pages_.MaxTab && !pages_.Hidden(tab)) {
            pages_.CurTabNum = tab;
            TakeNewSelection();
        }
    }
    return ui::Level::Benign;
}

void FormWizardClass::TakeAccepted(QObject* control) {
    if (!control)
        return;
    if (control == back_.data()) {
        TakeBack();
        TakeBackEmbed();
        TakeNewSelection();
    } else if (control == next_.data()) {
        TakeNext();
        // The hook runs after the step but before the sheet and buttons follow. It also runs when
        // Validate held the page, so CurTabNum may be unchanged.
        TakeNextEmbed();
        TakeNewSelection();
        // Validate now speaks for the page just shown. This has to follow TakeNewSelection, which
        // enables Next and would undo the disabling.
        if (ValidateOnNext && Validate() != 0)
            if (QPushButton* stay = NextControl())
                stay->setEnabled(false);
    } else if (control == sheet_.data()) {
        TakeNewSelection();
    }
}

void FormWizardClass::TakeNext() {
    if (ValidateOnNext && Validate() != 0)
        return;
    ReadSheet();
    pages_.StepNext();
}

void FormWizardClass::TakeBack() {
    ReadSheet();
    pages_.StepBack();
}

void FormWizardClass::TakeNewSelection() {
    if (!wizardActive_)
        return;
    // The buttons first get the state of a page in the middle, and the last-page block below
    // overrides it. With a single page both Back and Next end up disabled.
    if (next_) {
        next_->setDefault(true);
        next_->setEnabled(true);
        next_->show();
    }
    if (ok_) {
        ok_->setDefault(false);
        if (CoexistOkNext)
            ok_->hide();
    }
    if (back_)
        back_->setEnabled(pages_.CurTabNum != pages_.MinTab);
    if (pages_.CurTabNum == pages_.MaxTab) {
        if (CoexistOkNext && ok_) {
            ok_->show();
            if (next_)
                next_->hide();
        }
        if (next_) {
            next_->setDefault(false);
            next_->setEnabled(false);
        }
        if (ok_)
            ok_->setDefault(true);
    }
    // CurTabNum 3 shows index 2. A sheet already on its page is not turned again, so the focus
    // stays where the user put it.
    if (sheet_ && pages_.CurTabNum >= 1 && pages_.CurTabNum <= sheet_->count() &&
        sheet_->currentIndex() != pages_.CurTabNum - 1) {
        sheet_->setCurrentIndex(pages_.CurTabNum - 1);
        // Typing on a new page goes to its first field, not to the button that turned the page.
        ui::FocusFirstField(sheet_->currentWidget());
    }
}

void FormWizardClass::ReadSheet() {
    pages_.hidden.clear();
    if (sheet_)
        for (int i = 0; i < sheet_->count(); ++i)
            pages_.hidden.push_back(!sheet_->isTabVisible(i));
}

void FormWizardClass::FindMinTab() {
    ReadSheet();
    pages_.FindMinTab();
}

void FormWizardClass::FindMaxTab() {
    ReadSheet();
    pages_.FindMaxTab();
}

void FormWizardClass::ResetRange() {
    ReadSheet();
    pages_.ResetRange();
}

void FormWizardClass::ApplyRange() {
    pages_.ApplyRange();
}

QPushButton* FormWizardClass::NextControl() const {
    return wizardActive_ && pages_.CurTabNum != pages_.MaxTab ? next_.data() : ok_.data();
}

void FormWizardClass::ShrinkSheet(int amount) {
    if (!wizardActive_ || !sheet_ || amount <= 0)
        return;
    QWidget* window = sheet_->window();
    const int needed = window->layout() ? window->layout()->minimumSize().height() : window->minimumHeight();
    // A window 400 high that needs 390 and is asked to give back 25 ends at 390, not 375.
    window->resize(window->width(), std::max(needed, window->height() - amount));
}

void FormWizardClass::InitMultiUseForm(QWidget* image, QWidget* textBox) {
    if (!wizardActive_)
        return;
    image_ = image;
    textBox_ = textBox;
    // Only an image that was hidden widens the window, so a second call does not add its width
    // again.
    if (image_ && image_->isHidden()) {
        QWidget* window = image_->window();
        image_->show();
        window->resize(window->width() + image_->sizeHint().width(), window->height());
    }
    if (textBox_)
        textBox_->show();
}

} // namespace desktop
