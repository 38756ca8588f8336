/*
 * Each step works out the range afresh, moves by one, runs past hidden tabs and is then clamped.
 * With tab 2 of 4 hidden and SkipHidden on, StepNext goes from 1 to 3.
 */
#include "desktop/WizardPages.h"

#include <algorithm>

namespace desktop {

void WizardPages::FindMinTab() {
    MinTab = 1;
    if (SkipHidden)
        for (int tab = 1; tab <= Count(); ++tab)
            if (!Hidden(tab)) {
                MinTab = tab;
                break;
            }
}

void WizardPages::FindMaxTab() {
    MaxTab = Count();
    if (SkipHidden)
        for (int tab = Count(); tab >= 1; --tab)
            if (!Hidden(tab)) {
                MaxTab = tab;
                break;
            }
}

void WizardPages::ApplyRange() {
    // Without tabs MaxTab is 0; the inner max lifts the upper bound to MinTab, giving 1.
    CurTabNum = std::max(MinTab, std::min(CurTabNum, std::max(MinTab, MaxTab)));
}

void WizardPages::StepNext() {
    ResetRange();
    ++CurTabNum;
    while (SkipHidden && CurTabNum < MaxTab && Hidden(CurTabNum))
        ++CurTabNum;
    ApplyRange();
}

void WizardPages::StepBack() {
    ResetRange();
    --CurTabNum;
    while (SkipHidden && CurTabNum > MinTab && Hidden(CurTabNum))
        --CurTabNum;
    ApplyRange();
}

} // namespace desktop
