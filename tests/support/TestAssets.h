#pragma once
// Where the game's data lies for the tests that load it: the assets folder of the
// source tree (TRAINSIM_SOURCE_DIR, set by the test environment).

#include <cstdlib>
#include <string>

namespace test_support {

inline std::string GameAssetsFolder() {
    const char* root = std::getenv("TRAINSIM_SOURCE_DIR");
    return std::string(root != nullptr && root[0] != '\0' ? root : ".") + "/assets";
}

}  // namespace test_support
