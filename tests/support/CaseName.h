#pragma once
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Names table rows "Case0", "Case1", ... so the test names ctest lists stay short and stable (the row itself is
// printed by the assertions that fail).
struct CaseName {
    template <typename T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return "Case" + std::to_string(info.index);
    }
};

} // namespace testsupport
