#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

using namespace engine;

TEST(Smoke, Builds) {
    Engine e;
    e.Scenes().Register("A", [](Scene& s) { s.CreateObject("x"); });
    e.Scenes().LoadScene("A");
    e.Frame(1.0 / 60);
    EXPECT_EQ(e.Scenes().ActiveSceneName(), "A");
}
