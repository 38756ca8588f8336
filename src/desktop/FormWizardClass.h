#pragma once
// A form's sheet driven as a wizard: the tab headers are gone, Back and Next step through the tabs (hidden tabs
// skipped on request), Next may check the page first (Validate), and on the last page OK becomes the default
// button. Outside wizard mode (mode other than 1) the sheet keeps its tabs and Back and Next are hidden. A form
// sets it up in one line once its window is open; the window manager then hands it the button presses:
//
//     wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, mode, false, false, true,
//                  form_.CancelButton, form_.OkButton);
//
// A form that checks its page before Next (required fields) does so in its own TakeAccepted and returns
// Level::Notify to keep the wizard where it is. Tabs are counted from 1.

#include "desktop/WizardPages.h"
#include "ui/WindowComponent.h"

#include <QPointer>

class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {
class WindowManager;
}

namespace desktop {

class FormWizardClass : public ui::WindowComponent {
public:
    FormWizardClass() = default;
    ~FormWizardClass() override = default;
    FormWizardClass(const FormWizardClass&) = delete;
    FormWizardClass& operator=(const FormWizardClass&) = delete;

    void Init(ui::WindowManager& window, QTabWidget* sheet, QPushButton* back, QPushButton* next, int mode,
              bool validateOnNext = false, bool coexistOkNext = false, bool skipHidden = true,
              QPushButton* cancel = nullptr, QPushButton* ok = nullptr);
    // Back, Next, or the sheet: the page moves and the buttons follow.
    virtual void TakeAccepted(QObject* control);
    // Wizard mode: the buttons for the current page (Back off on the first, Next off and OK the default on the
    // last) and the page shown.
    virtual void TakeNewSelection();
    virtual void TakeBackEmbed() {}
    virtual void TakeNextEmbed() {}
    // Non-zero keeps Next from leaving the page (with validate-on-next); the base lets it go.
    virtual int Validate() { return 0; }
    void TakeNext();
    void TakeBack();
    void FindMinTab();
    void FindMaxTab();
    void ResetRange();
    void ApplyRange();
    // Next while not on the last page, else OK.
    QPushButton* NextControl() const;
    // Wizard mode: the window gives back up to amount pixels of height that the sheet's hidden tab headers left
    // empty; the layout closes the gap, never below what the window's controls need.
    void ShrinkSheet(int amount);
    // Wizard mode: shows the image beside the pages (the window grows by its width, so the pages keep theirs)
    // and the text box.
    void InitMultiUseForm(QWidget* image, QWidget* textBox);
    void Kill() {}

    int CurTab() const { return pages_.CurTabNum; }
    int MinTab() const { return pages_.MinTab; }
    int MaxTab() const { return pages_.MaxTab; }
    bool WizardActive() const { return wizardActive_; }
    bool SkipHidden() const { return pages_.SkipHidden; }

    bool ValidateOnNext = false;
    bool CoexistOkNext = false;

protected:
    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}

private:
    // The tabs as the sheet has them now.
    void ReadSheet();

    QPointer<QTabWidget> sheet_;
    QPointer<QPushButton> back_;
    QPointer<QPushButton> next_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
    QPointer<QWidget> image_;
    QPointer<QWidget> textBox_;
    WizardPages pages_;
    bool wizardActive_ = false;
    bool added_ = false;
};

} // namespace desktop
