#pragma once
// Brings a script step stored with older wording up to the current words.

#include "data/QvRecords.h"

namespace scripts {

// "Send Keystrokes" becomes "Send Keys"; the test of "If Window..." becomes "Exists" when it contains "exists" (any
// case), else "Does not exist"; the test of "If Time Elapsed..." becomes "Greater than" when it contains "grea" (any
// case), else "Less than"; a "Wait" condition AND or BOTH (any case) becomes "Both" and EITHER "Either". Any other
// step is left as it is.
void NormaliseScriptItem(data::SCRIPTING& step);

} // namespace scripts
