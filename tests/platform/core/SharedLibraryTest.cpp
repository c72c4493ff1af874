// Libraries opened when first needed: a library or a function that is not there is
// a value the caller can act on (the game then runs without sound, network or window),
// never a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/SharedLibrary.h"

namespace {

using engine::BindFunction;
using engine::OpenSharedLibrary;

TEST(SharedLibraries, MissingLibrariesAndFunctionsAreValues) {
    const struct {
        const char* name;
        const char* soname;
        const char* function;
        bool opens;
        bool binds;
    } cases[] = {
        {"present library and function", "libm.so.6", "cos", true, true},
        {"present library, missing function", "libm.so.6", "no_such_function_here", true, false},
        {"missing library", "libno-such-library.so.9", "cos", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        void* library = OpenSharedLibrary(c.soname, error);
        EXPECT_EQ(library != nullptr, c.opens);
        EXPECT_EQ(error.empty(), c.opens) << error;
        double (*function)(double) = nullptr;
        EXPECT_EQ(BindFunction(library, c.function, function), c.binds);
        EXPECT_EQ(function != nullptr, c.binds);
        if (function != nullptr) {
            EXPECT_DOUBLE_EQ(function(0.5), std::cos(0.5));
        }
    }
}

}  // namespace
