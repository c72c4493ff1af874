// Reading whole files with a cap: a file at the cap is read, one byte more is
// refused, and a file that never ends is refused without being read whole.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Files.h"
#include "support/TempFolder.h"

namespace {

using engine::ReadFileCapped;

TEST(FileRead, TakesAFileUpToTheCapAndRefusesLongerOnesNamingTheFile) {
    const test_support::TempFolder folder("trainsim-fileread");
    struct Case {
        std::size_t bytes;
        bool taken;
    };
    const std::size_t cap = 200 * 1024;  // more than one chunk of the reader
    for (const Case c : {Case{0, true}, Case{cap - 1, true}, Case{cap, true}, Case{cap + 1, false}, Case{3 * cap, false}}) {
        SCOPED_TRACE(c.bytes);
        const std::string path = folder.File("f.bin");
        std::string content(c.bytes, 'x');
        if (!content.empty()) content.back() = '\0';  // binary data reads as it is
        std::ofstream(path, std::ios::binary) << content;
        std::string out = "stale";
        std::string error;
        EXPECT_EQ(ReadFileCapped(path, cap, out, &error), c.taken);
        if (c.taken) {
            EXPECT_EQ(out, content);
        } else {
            EXPECT_TRUE(out.empty());
            EXPECT_NE(error.find("'" + path + "' is larger than 200 KiB"), std::string::npos) << error;
        }
    }
}

TEST(FileRead, RefusesAFileThatNeverEndsAndOnesThatCannotBeRead) {
    const test_support::TempFolder folder("trainsim-fileread");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/zero", "'/dev/zero' is larger than 1 MiB"},
        {folder.File("absent.txt"), "cannot read"},
        {folder.Path().string(), "cannot read"},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out;
        std::string error;
        EXPECT_FALSE(ReadFileCapped(c.path, 1024 * 1024, out, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
