#pragma once
// Where the game's data lies for the tests that load it: the assets folder of the
// source tree (TRAINSIM_SOURCE_DIR, set by the test environment).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

inline std::string GameAssetsFolder() {
    const char* root = std::getenv("TRAINSIM_SOURCE_DIR");
    return std::string(root != nullptr && root[0] != '\0' ? root : ".") + "/assets";
}

/// The text of the file at `relative` in the assets folder ("levels/Level1.json"),
/// or "" when it cannot be read.
inline std::string ReadAsset(const std::string& relative) {
    std::ifstream in(GameAssetsFolder() + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test_support
