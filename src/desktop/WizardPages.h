#pragma once
// Which page of a wizard comes next: the reachable range of a sheet's tabs (counted from 1) and the steps Back
// and Next take over it, hidden tabs skipped on request. No widgets here: FormWizardClass fills it from its sheet.

#include <vector>

namespace desktop {

struct WizardPages {
    std::vector<bool> hidden; // one per tab, in order
    bool SkipHidden = false;
    int MinTab = 1;
    int MaxTab = 0;
    int CurTabNum = 1;

    int Count() const { return int(hidden.size()); }
    bool Hidden(int tab) const { return tab >= 1 && tab <= Count() && hidden[std::size_t(tab - 1)]; }

    // 1, or with SkipHidden the first tab that shows (1 when none does).
    void FindMinTab();
    // The last tab, or with SkipHidden the last that shows (the last tab when none does).
    void FindMaxTab();
    void ResetRange() {
        FindMinTab();
        FindMaxTab();
    }
    // CurTabNum into MinTab..MaxTab.
    void ApplyRange();
    // One tab on (with SkipHidden past hidden ones up to MaxTab), within the range.
    void StepNext();
    // One tab back (with SkipHidden past hidden ones down to MinTab), within the range.
    void StepBack();
};

} // namespace desktop
