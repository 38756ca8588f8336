#pragma once
// The number of allocations the test program has made so far, so a test can show that a loop allocates nothing.

namespace expressiontest {

long allocationCount();

} // namespace expressiontest
