// The text form of the locomotive record, and reading a damaged one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TrainOwnershipRecord.h"

using game::TrainOwnershipRecord;
using Entries = std::vector<std::string>;

namespace {

TEST(TrainOwnershipRecordTest, BuildJoinsWithHashAndDropsTrailingHashes) {
    EXPECT_EQ(TrainOwnershipRecord::Build(TrainOwnershipRecord::Initial()), "1#0#0#0#0#0#0#0#0");
    EXPECT_EQ(TrainOwnershipRecord::Build(Entries{"1", "1"}), "1#1");
    EXPECT_EQ(TrainOwnershipRecord::Build(Entries{}), "");
}

TEST(TrainOwnershipRecordTest, SplitGivesThePiecesInOrder) {
    struct Case {
        const char* text;
        Entries pieces;
    };
    for (const Case& c : {Case{"1#0#1", {"1", "0", "1"}}, Case{"1", {"1"}}, Case{"", {}}, Case{"1##0#", {"1", "", "0", ""}}}) {
        EXPECT_EQ(TrainOwnershipRecord::Split(c.text), c.pieces) << c.text;
    }
}

TEST(TrainOwnershipRecordTest, DamagedRecordsReadAsNineEntries) {
    struct Case {
        const char* stored;
        const char* readAs;
    };
    const Case cases[] = {
        {"1#0#0#0#1#0#0#0#1", "1#0#0#0#1#0#0#0#1"},    // nine entries: as stored
        {"", "1#0#0#0#0#0#0#0#0"},                     // no entries
        {"1#1#0#0#0#0#0#1", "1#1#0#0#0#0#0#1#0"},      // eight: the ninth is "0"
        {"1#0#0#0#0#0#0#0#1#1", "1#0#0#0#0#0#0#0#1"},  // ten: the tenth is dropped
        {"1#x##1#0#0#0#0#0", "1#0#0#1#0#0#0#0#0"},     // pieces other than "1" are not owned
        {"0#1#0#0#0#0#0#0#0", "1#1#0#0#0#0#0#0#0"},    // the first locomotive is never given up
    };
    for (const Case& c : cases) {
        const Entries entries = TrainOwnershipRecord::Normalise(TrainOwnershipRecord::Split(c.stored));
        EXPECT_EQ(entries.size(), 9u);
        EXPECT_EQ(TrainOwnershipRecord::Build(entries), c.readAs) << "stored: " << c.stored;
    }
}

}  // namespace
