// Reading and writing WAV files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as RIFF requires whatever the host's byte order: 0x1234 goes out as
// 0x34, 0x12. The cast keeps only the lowest eight bits.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a shorter name has to be padded with
// spaces, as in "fmt ".
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The tests fill this by position, so the order of the fields matters: {1, 2, 8000, 8} is code 1,
// two channels, 8000 Hz, 8 bits. Fields left out keep their defaults.
struct Format {
    std::uint16_t code = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    // Zero or more is written unchanged, which lets a test state a wrong alignment, such as 3 for
    // 16-bit mono where 2 is right.
    int blockAlign = -1;  ///< -1: the right value
};

/// A WAV file with the given format chunk and raw sample bytes.
Bytes MakeWav(const Format& f, const Bytes& data, bool withFormat = true, bool withData = true) {
    // With both chunks present, the format chunk starts at byte 24, the data chunk at 48 and the
    // samples at 56.
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // size: readers must not depend on it
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // an unrelated chunk before the format, of odd size (padded)
    // The size leaves out the padding byte: it says 3 while four bytes follow. A reader that skips
    // just 3 lands on the zero and misses the next chunk's tag.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    if (withFormat) {
        PutTag(b, "fmt ");
        Put32(b, 16);
        Put16(b, f.code);
        Put16(b, f.channels);
        Put32(b, f.rate);
        // Multiplies before dividing, in whole numbers: 24-bit mono gives 3, but 4-bit mono gives
        // 4 / 8 = 0.
        const auto align = static_cast<std::uint16_t>(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8);
        // Bytes per second: the default format gives 22050 * 2 = 44100.
        Put32(b, f.rate * align);
        Put16(b, align);
        Put16(b, f.bits);
    }
    if (withData) {
        PutTag(b, "data");
        Put32(b, static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + name;
}

}  // namespace

TEST(AudioClipWav, SavedClipLoadsBackWithTheSameSamplesRateAndName) {
    // Holds both ends of the 16-bit range, so a wrong scale or a lost sign on the way through the
    // file would show.
    const AudioClip original("beep", 16000, {0, 1000, -1000, 32767, -32768, 7});
    const std::string path = TempPath("beep.wav");
    std::string error;
    ASSERT_TRUE(original.SaveWav(path, &error)) << error;

    const ClipLoadResult loaded = AudioClip::LoadWav(path);
    ASSERT_TRUE(loaded) << loaded.error;
    // LoadWav is given only the path, yet the clip has to come back under its old name, without
    // ".wav".
    EXPECT_EQ(loaded.clip->Name(), "beep");
    EXPECT_EQ(loaded.clip->SampleRate(), 16000);
    EXPECT_EQ(loaded.clip->Samples(), original.Samples());
    EXPECT_DOUBLE_EQ(loaded.clip->Duration(), 6.0 / 16000.0);
}

TEST(AudioClipWav, DecodesEveryEncodingAndMixesChannelsDown) {
    struct Case {
        const char* what;
        Format format;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    // Room for two 32-bit floats. Full scale is 32768 here, so 0.5 is expected as 16384 and -0.25
    // as -8192.
    Bytes floatData(8);
    const float floats[2] = {0.5f, -0.25f};
    std::memcpy(floatData.data(), floats, sizeof floats);
    // The same two levels recur at each integer width: bytes 00 40 are 0x4000 = 16384, and the
    // wider forms put those bytes on top of zeros. In 8-bit, 255 becomes (255 - 128) * 256 =
    // 32512. In the last case 0x7FFF and 0x8001 are 32767 and -32767, which average to 0.
    const Case cases[] = {
        // 8-bit is unsigned around 128: 255 ≈ +1, 0 = -1; stereo frames are averaged.
        {"8-bit stereo", {1, 2, 8000, 8}, {255, 255, 0, 128, 192, 64}, {32512, -16384, 0}},
        {"16-bit mono", {1, 1, 8000, 16}, {0x00, 0x40, 0x00, 0xC0}, {16384, -16384}},
        {"24-bit mono", {1, 1, 8000, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {16384, -16384}},
        {"32-bit mono", {1, 1, 8000, 32}, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}, {16384, -16384}},
        {"float mono", {3, 1, 8000, 32}, floatData, {16384, -8192}},
        {"16-bit stereo opposite", {1, 2, 8000, 16}, {0xFF, 0x7F, 0x01, 0x80}, {0}},
    };
    for (const Case& c : cases) {
        const ClipLoadResult r = AudioClip::ParseWav(MakeWav(c.format, c.data), "x");
        ASSERT_TRUE(r) << c.what << ": " << r.error;
        EXPECT_EQ(r.clip->SampleRate(), static_cast<int>(c.format.rate)) << c.what;
        // Has to stop the test on a mismatch, because the loop below indexes the samples by the
        // expected count.
        ASSERT_EQ(r.clip->SampleCount(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // A difference of up to 2 is accepted, so decoders may round or scale slightly
            // differently.
            EXPECT_NEAR(r.clip->Samples()[i], c.expected[i], 2) << c.what << " sample " << i;
        }
    }
}

TEST(AudioClipWav, BadFilesGiveAnErrorAndNoClip) {
    const Bytes someData{1, 2, 3, 4};
    Bytes notWave = MakeWav({}, someData);
    // The form type sits at byte 8, after the RIFF tag and the size; the rest of the file stays
    // valid.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // Starts with neither chunk, then adds a format header that promises 16 bytes and delivers
    // two.
    Bytes truncatedFormat = MakeWav({}, {}, false, false);
    PutTag(truncatedFormat, "fmt ");
    Put32(truncatedFormat, 16);
    Put16(truncatedFormat, 1);
    struct Case {
        const char* what;
        Bytes bytes;
        // A piece of text the error must contain, so that a file refused for a different reason
        // fails the test.
        const char* errorMentions;
    };
    // Some cases have more than one oddity: ADPCM and zero channels also give a block alignment of
    // 0, yet the error must mention the encoding or the channels. The 12-bit case sets alignment 2
    // by hand, since 12 / 8 would give 1. In the last case a stereo 16-bit frame needs four bytes
    // and only two are there.
    const Case cases[] = {
        {"empty", {}, "RIFF"},
        {"not a WAVE", notWave, "RIFF"},
        {"no format chunk", MakeWav({}, someData, false, true), "format"},
        {"truncated format chunk", truncatedFormat, "truncated"},
        {"no data chunk", MakeWav({}, someData, true, false), "data"},
        {"compressed (ADPCM)", MakeWav({2, 1, 8000, 4}, someData), "encoding"},
        {"no channels", MakeWav({1, 0, 8000, 16}, someData), "channel"},
        {"12-bit", MakeWav({1, 1, 8000, 12, 2}, someData), "bits"},
        {"wrong block alignment", MakeWav({1, 1, 8000, 16, 3}, someData), "alignment"},
        {"rate zero", MakeWav({1, 1, 0, 16}, someData), "rate"},
        {"no whole frame", MakeWav({1, 2, 8000, 16}, {1, 2}), "no samples"},
    };
    for (const Case& c : cases) {
        const ClipLoadResult r = AudioClip::ParseWav(c.bytes, "x");
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.clip, nullptr) << c.what;
        EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(AudioClipWav, MissingAndGarbageFilesNameThePath) {
    const ClipLoadResult missing = AudioClip::LoadWav(TempPath("no-such-file.wav"));
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("no-such-file.wav"), std::string::npos) << missing.error;

    const std::string garbage = TempPath("garbage.wav");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWav opens it.
    std::ofstream(garbage, std::ios::binary) << "this is not a sound";
    const ClipLoadResult bad = AudioClip::LoadWav(garbage);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("garbage.wav"), std::string::npos) << bad.error;
}

TEST(AudioClipWav, DataChunkLongerThanTheFileKeepsTheWholeFramesThere) {
    // Two whole 16-bit mono frames and one stray byte.
    Bytes b = MakeWav({}, {0x00, 0x40, 0x00, 0xC0, 0x11});
    // Claim far more data than follows (as streamed recordings do).
    const size_t sizeAt = b.size() - 5 - 4;
    // Steps back over five data bytes and four size bytes to the size field, then sets its third
    // byte: 5 becomes 0x00100005, over a million bytes.
    b[sizeAt + 2] = 0x10;
    const ClipLoadResult r = AudioClip::ParseWav(b, "stream");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->SampleCount(), 2u);
}

namespace {

TEST(AudioClipDeferred, SamplesAreMadeOnFirstReadOnlyAndFitTheAnnouncedLength) {
    struct Case {
        std::size_t announced;
        std::size_t made;
    };
    // The generator delivers the announced count, too few samples, and too many.
    for (const Case c : {Case{5, 5}, Case{5, 3}, Case{3, 5}}) {
        int calls = 0;
        // The lambda holds references to locals of this loop pass; the clip lives no longer than
        // they do.
        const auto clip = engine::AudioClip::Deferred("Beep", 8000, c.announced, [&calls, &c] {
            ++calls;
            return std::vector<float>(c.made, 0.5f);
        });
        EXPECT_EQ(clip->SampleCount(), c.announced);
        EXPECT_DOUBLE_EQ(clip->Duration(), static_cast<double>(c.announced) / 8000.0);
        EXPECT_FALSE(clip->HasSamples());
        // Length and duration were read above, and neither may run the generator.
        EXPECT_EQ(calls, 0);
        // A copy, while the second read is only a reference, so the comparison below would notice
        // samples that changed between reads.
        const std::vector<std::int16_t> first = clip->Samples();
        const std::vector<std::int16_t>& again = clip->Samples();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(clip->HasSamples());
        ASSERT_EQ(first.size(), c.announced);
        EXPECT_EQ(again, first);
        // A short result is filled up with silence: with 5 announced and 3 made, samples 3 and 4
        // are 0. A long one is cut to the announced count.
        for (std::size_t i = 0; i < c.announced; ++i) EXPECT_EQ(first[i], i < c.made ? 16384 : 0) << i;
    }
}

}  // namespace
