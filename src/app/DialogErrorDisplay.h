#pragma once
// The error object's messages shown as the program's message boxes.

#include "runtime/ErrorClass.h"

namespace engine {

class DialogErrorDisplay final : public runtime::MessageDisplay {
public:
    int show(std::string_view title, std::string_view text, runtime::Icon icon, int buttons,
             int defaultButton) override;
};

} // namespace engine
