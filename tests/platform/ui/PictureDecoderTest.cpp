// The picture service: a decode ends as a value on the main loop, in the Poll
// that finds it finished (never inside the call that starts it, for the
// threaded form), with the picture or the reason there is none; decodes end in
// the order they were started, and a decoder that goes away ends what it had
// not started as cancelled.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/PictureDecoder.h"
#include "support/TestPictures.h"

namespace {

using engine::PictureDecodePtr;
using engine::ThreadedPictureDecoder;

/// Polls `decoder` like the frame loop does until `decode` has ended (or 20 s
/// of wall time, a hang); returns whether it ended.
bool PollUntilDone(engine::PictureDecoder& decoder, const PictureDecodePtr& decode) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!decode->IsDone() && std::chrono::steady_clock::now() < end) {
        decoder.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return decode->IsDone();
}

TEST(ThreadedPictureDecoder, EndsADecodeOnlyInAPollWithThePictureOrTheReason) {
    ThreadedPictureDecoder decoder;
    struct Case {
        std::string bytes;
        int width;        ///< 0: refused
        const char* why;  ///< the reason of a refusal
    };
    const Case cases[] = {
        {test_support::PngBytes(300, 200, 10, 200, 30), 300, ""},
        {"not a picture", 0, "not a picture in a format we take"},
        {test_support::PngDeclaring(5000, 10), 0, "exceeds 4096 pixels"},
        {"", 0, "no picture data"},
    };
    for (const Case& c : cases) {
        const PictureDecodePtr decode = decoder.Decode(c.bytes);
        EXPECT_FALSE(decode->IsDone()) << "ended inside the call that started it";
        EXPECT_EQ(decoder.Pending(), 1u);
        ASSERT_TRUE(PollUntilDone(decoder, decode));
        EXPECT_EQ(decoder.Pending(), 0u);
        if (c.width > 0) {
            ASSERT_NE(decode->Picture(), nullptr) << decode->Error();
            EXPECT_EQ(decode->Picture()->Width(), c.width);
            EXPECT_TRUE(decode->Error().empty());
        } else {
            EXPECT_EQ(decode->Picture(), nullptr);
            EXPECT_NE(decode->Error().find(c.why), std::string::npos) << decode->Error();
        }
    }
}

TEST(ThreadedPictureDecoder, EndsDecodesInTheOrderTheyWereStarted) {
    ThreadedPictureDecoder decoder;
    std::vector<PictureDecodePtr> decodes;
    for (int i = 1; i <= 8; ++i) decodes.push_back(decoder.Decode(test_support::PngBytes(64 * i, 8, 1, 2, 3)));
    EXPECT_EQ(decoder.Pending(), 8u);
    ASSERT_TRUE(PollUntilDone(decoder, decodes.back()));
    for (int i = 1; i <= 8; ++i) {
        ASSERT_TRUE(decodes[static_cast<size_t>(i - 1)]->IsDone()) << "a later one ended first";
        EXPECT_EQ(decodes[static_cast<size_t>(i - 1)]->Picture()->Width(), 64 * i);
    }
}

TEST(ThreadedPictureDecoder, GoingAwayEndsEveryDecode) {
    const std::string picture = test_support::PngBytes(1024, 1024, 9, 9, 9);
    std::vector<PictureDecodePtr> decodes;
    {
        ThreadedPictureDecoder decoder;
        for (int i = 0; i < 20; ++i) decodes.push_back(decoder.Decode(picture));
    }
    // Whatever the worker had got to: none is left waiting for ever.
    for (const PictureDecodePtr& d : decodes) {
        ASSERT_TRUE(d->IsDone());
        if (d->Picture() == nullptr) {
            EXPECT_EQ(d->Error(), "cancelled");
        }
    }
}

TEST(InlinePictureDecoder, HalvesAPictureLargerThanAnyWidgetShowsUntilItFits) {
    engine::InlinePictureDecoder decoder;
    struct Case {
        int width, height;
        int shownWidth, shownHeight;
    };
    for (const Case c : {Case{4096, 4096, 1024, 1024}, Case{3000, 200, 750, 50}, Case{1024, 1025, 512, 512},
                         Case{1024, 600, 1024, 600}, Case{4096, 3, 1024, 1}}) {
        const PictureDecodePtr decode = decoder.Decode(test_support::PngBytes(c.width, c.height, 200, 100, 50));
        ASSERT_NE(decode->Picture(), nullptr) << decode->Error();
        EXPECT_EQ(decode->Picture()->Width(), c.shownWidth) << c.width << "x" << c.height;
        EXPECT_EQ(decode->Picture()->Height(), c.shownHeight) << c.width << "x" << c.height;
        EXPECT_EQ(decode->Picture()->Pixels()[0], 200);  // the colour stays
        // The size a decoder that resizes in one step (the browser's) is asked for.
        int width = 0;
        int height = 0;
        engine::PictureDecoder::ShownSize(c.width, c.height, width, height);
        EXPECT_EQ(width, c.shownWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.shownHeight) << c.width << "x" << c.height;
    }
}

TEST(InlinePictureDecoder, EndsTheDecodeInTheCall) {
    engine::InlinePictureDecoder decoder;
    const PictureDecodePtr decode = decoder.Decode(test_support::PngBytes(20, 10, 1, 2, 3));
    ASSERT_TRUE(decode->IsDone());
    ASSERT_NE(decode->Picture(), nullptr);
    EXPECT_EQ(decode->Picture()->Height(), 10);
    EXPECT_EQ(decoder.Pending(), 0u);
}

}  // namespace
