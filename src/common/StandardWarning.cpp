#include "common/StandardWarning.h"

#include "common/Halt.h"

namespace engine {

int StandardWarning(int number, std::string_view text1, const runtime::FileErrorState& error) {
    return data::ShowStandardWarning(number, text1, error, [](std::string_view text) { Halt(text); });
}

int StandardWarningNoText(int number, const runtime::FileErrorState& error) {
    return StandardWarning(number, {}, error);
}

} // namespace engine
