// The XML reader: first-match element paths, attributes, and malformed text.

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/XmlDocument.h"

namespace {

using engine::XmlDocument;

// The three g5 elements carry different ratetext values, so a lookup shows which one it reached:
// the first sibling, the second, or the one nested in other.
constexpr const char* kDocument = R"(<?xml version="1.0"?>
<zelkor gameid="5">
  <promo crossimagep="p.png" crossimagel="l.png"/>
  <g5 ratetext="first &amp; best" empty=""/>
  <g5 ratetext="second"/>
  <other><g5 ratetext="nested"/></other>
</zelkor>)";

// Attribute must tell a missing value from an empty one: the attribute named empty yields "" while
// unlockmode yields no value.
TEST(XmlDocumentTest, LooksUpTheFirstMatchAlongAPath) {
    XmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(kDocument, &error)) << error;
    EXPECT_FALSE(doc.Empty());
    struct Case {
        const char* path;
        const char* attribute;
        const char* value;  ///< null: not found
    };
    const Case cases[] = {
        {"zelkor", "gameid", "5"},
        {"zelkor/promo", "crossimagel", "l.png"},
        {"zelkor/g5", "ratetext", "first & best"},  // the first of two, escapes resolved
        {"zelkor/g5", "empty", ""},                 // present and empty is not missing
        {"zelkor/g5", "unlockmode", nullptr},
        {"zelkor/g6", "ratetext", nullptr},
        {"g5", "ratetext", nullptr},  // paths start at the top
        {"zelkor/other/g5", "ratetext", "nested"},
        {"promo", "crossimagep", nullptr},
        {"", "gameid", nullptr},
    };
    for (const Case& c : cases) {
        const auto value = doc.Attribute(c.path, c.attribute);
        if (c.value == nullptr) {
            EXPECT_FALSE(value.has_value()) << c.path << " " << c.attribute;
        } else {
            // Stops the test here, because the next line dereferences the optional.
            ASSERT_TRUE(value.has_value()) << c.path << " " << c.attribute;
            EXPECT_EQ(*value, c.value);
        }
    }
    EXPECT_EQ(doc.FirstElement("zelkor").Child("promo").Name(), "promo");
    // A missing child comes back as an element that reports itself invalid.
    EXPECT_FALSE(doc.FirstElement("zelkor").Child("nothing").IsValid());
}

// Each text is parsed into a document that already holds kDocument. A failed parse must therefore
// drop the old tree as well as the broken one: gameid was readable before the call and must be
// gone after it.
TEST(XmlDocumentTest, MalformedTextLeavesAnEmptyDocumentAndSaysWhy) {
    for (const char* text : {"", "<zelkor gameid=\"5\">", "<a><b></a>", "not xml at all", "<zelkor gameid=5/>",
                             "<?xml version=\"1.0\"?><!DOCTYPE z [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><z a=\"&x;\"/>"}) {
        XmlDocument doc;
        ASSERT_TRUE(doc.Parse(kDocument));
        std::string error;
        const bool parsed = doc.Parse(text, &error);
        if (!parsed) {
            EXPECT_TRUE(doc.Empty()) << text;
            EXPECT_FALSE(error.empty()) << text;
            EXPECT_FALSE(doc.Attribute("zelkor", "gameid").has_value()) << text;
        } else {
            // Only the entity case may parse: its external entity is never fetched.
            ASSERT_TRUE(doc.Attribute("z", "a").has_value()) << text;
            // A Unix passwd file normally has a root: entry, so finding that text would mean the
            // file had been read into the attribute.
            EXPECT_EQ(doc.Attribute("z", "a")->find("root:"), std::string::npos);
        }
    }
}

}  // namespace
