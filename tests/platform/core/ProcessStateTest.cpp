// Registered resets of process-wide values run on every ResetProcessState call,
// in the order they were registered.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/ProcessState.h"

namespace {

int gCounter = 0;
std::string gOrder;

const engine::ProcessReset kFirst([] {
    gCounter = 0;
    gOrder += "a";
});
const engine::ProcessReset kSecond([] { gOrder += "b"; });

TEST(ProcessState, EveryRegisteredResetRunsOnEachCallInRegistrationOrder) {
    gOrder.clear();
    gCounter = 7;
    engine::ResetProcessState();
    EXPECT_EQ(gCounter, 0);
    EXPECT_EQ(gOrder, "ab");

    gCounter = 3;
    engine::ResetProcessState();
    EXPECT_EQ(gCounter, 0);
    EXPECT_EQ(gOrder, "abab");
}

}  // namespace
