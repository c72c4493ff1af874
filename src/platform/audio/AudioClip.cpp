/*
 * Holds mono 16-bit sound data and converts it to and from WAV bytes. LoadWav reads a whole file
 * and hands it to ParseWav, which walks the chunks, checks the format, decodes each channel to
 * float and averages the channels into one 16-bit sample per frame. Deferred clips carry their
 * length from the start, but their samples are made on the first call to Samples, which SaveWav
 * also goes through. Load failures come back as an error text with a null clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// 64 MiB, checked by LoadWav before it allocates its buffer; ParseWav itself sets no limit.
constexpr std::size_t kMaxWavBytes = 64u * 1024u * 1024u;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted by
// 24 as an int would run into the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct WavFormat {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

/// One sample of `bits` bits (integer or float) as a value in [-1, 1].
float DecodeSample(const std::uint8_t* p, const WavFormat& f) {
    if (f.format == kFormatFloat) {
        float v = 0.0f;
        std::memcpy(&v, p, sizeof v);  // WAV data is little-endian, as are our targets
        // A NaN or infinity would spoil the whole channel sum in ParseWav, so it counts as
        // silence.
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (f.bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the 24-bit sign by hand: 0xFFFFFF is 16777215, and less 16777216 that is -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        // Only 32-bit integers get here, since CheckFormat has turned away every other width.
        default: return static_cast<float>(static_cast<std::int32_t>(ReadU32(p))) / 2147483648.0f;
    }
}

// Returns an empty string when the format can be decoded. ParseWav relies on these checks: at
// least one channel of at least 8 bits, with a matching block alignment, means its division by
// blockAlign never meets zero.
std::string CheckFormat(const WavFormat& f) {
    if (f.format != kFormatPcm && f.format != kFormatFloat) return "unsupported WAV encoding (only PCM and float)";
    if (f.channels == 0 || f.channels > 8) return "bad channel count";
    if (f.rate < static_cast<std::uint32_t>(AudioClip::kMinSampleRate) ||
        f.rate > static_cast<std::uint32_t>(AudioClip::kMaxSampleRate)) {
        return "sample rate out of range";
    }
    const bool intOk = f.format == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatOk = f.format == kFormatFloat && f.bits == 32;
    if (!intOk && !floatOk) return "unsupported bits per sample";
    // A frame must be packed without gaps, because ParseWav finds channel c at c times the sample
    // size. For 16-bit stereo that means 2 × 2 = 4 bytes.
    if (f.blockAlign != f.channels * (f.bits / 8)) return "bad block alignment";
    return {};
}

/// A value in [-1, 1] as a 16-bit sample (16-bit input comes back unchanged).
std::int16_t ToPcm(float v) {
    // Scaling by 32768 mirrors DecodeSample, so 0.5 becomes 16384 and -1 becomes -32768. Full
    // scale +1 gives 32768, one more than fits, and the clamp brings it to 32767.
    const long scaled = std::lround(static_cast<double>(v) * 32768.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
}

std::vector<std::int16_t> FloatsToPcm(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    // Non-finite values are replaced first, since lround has no defined result for them.
    for (std::size_t i = 0; i < samples.size(); ++i) pcm[i] = ToPcm(std::isfinite(samples[i]) ? samples[i] : 0.0f);
    return pcm;
}

std::string Stem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    // A leading dot is part of the name, so ".wav" stays whole, while "a/b.tar.wav" gives "b.tar".
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

// The count is read from the member, not from the parameter, which has been moved from by then.
// This needs samples_ to stay declared before sampleCount_ in the class.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate)),
      samples_(std::move(samples)),
      sampleCount_(samples_.size()) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, const std::vector<float>& samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, FloatsToPcm(samples));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, std::size_t sampleCount,
                                               std::function<std::vector<float>()> make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<std::int16_t>{});
    // Replaces the zero counted from the empty vector, so SampleCount and Duration are right
    // before any sample exists.
    clip->sampleCount_ = sampleCount;
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (make_) {
        samples_ = FloatsToPcm(make_());
        // Keeps the vector in step with the promised length, on which Duration and the play timing
        // are based.
        samples_.resize(sampleCount_, 0);
        // Dropped last: if make_ throws, it is still set and the next read tries again. Afterwards
        // its captures are released and later calls return the stored samples.
        make_ = nullptr;
    }
    return samples_;
}

ClipLoadResult AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot open " + path};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return {nullptr, "cannot read " + path};
    if (static_cast<std::size_t>(size) > kMaxWavBytes) return {nullptr, "file too large: " + path};
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and is then rejected by ParseWav as not a RIFF/WAVE file.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return {nullptr, "cannot read " + path};
    ClipLoadResult result = ParseWav(bytes, Stem(path));
    if (!result) result.error = path + ": " + result.error;
    return result;
}

ClipLoadResult AudioClip::ParseWav(const std::vector<std::uint8_t>& bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return {nullptr, "not a RIFF/WAVE file"};
    }
    WavFormat fmt;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Each round needs a full 8-byte chunk header (tag and size), which also keeps the subtraction
    // for available from wrapping below zero.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t chunkSize = ReadU32(chunk + 4);
        const std::size_t available = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < 16) return {nullptr, "truncated format chunk"};
            fmt.format = ReadU16(chunk + 8);
            fmt.channels = ReadU16(chunk + 10);
            fmt.rate = ReadU32(chunk + 12);
            fmt.blockAlign = ReadU16(chunk + 20);
            fmt.bits = ReadU16(chunk + 22);
            if (fmt.format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (chunkSize < 40 || available < 40) return {nullptr, "truncated extensible format chunk"};
                // Offset 32 is the 8-byte chunk header plus 24 bytes into the body. The plain code
                // read here then goes through CheckFormat like any other.
                fmt.format = ReadU16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(chunkSize, available);  // streamed files may overstate the size
            // The walk ends at the first data chunk, so a format chunk placed after it is not seen
            // and the file is refused.
            break;
        }
        // RIFF pads chunks to an even length: a 5-byte body moves the position on by 8 + 5 + 1 =
        // 14.
        pos += 8 + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat) return {nullptr, "no format chunk"};
    if (const std::string problem = CheckFormat(fmt); !problem.empty()) return {nullptr, problem};
    if (data == nullptr) return {nullptr, "no data chunk"};
    // Rounds down, so an incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    const std::size_t frames = dataSize / fmt.blockAlign;
    if (frames == 0) return {nullptr, "no samples"};

    const std::size_t bytesPerSample = fmt.bits / 8u;
    std::vector<std::int16_t> pcm(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < fmt.channels; ++c) {
            sum += DecodeSample(data + i * fmt.blockAlign + c * bytesPerSample, fmt);
        }
        // Averaging rather than summing keeps loud channels from clipping: 0.5 and -0.25 give
        // 0.125, stored as 4096.
        pcm[i] = ToPcm(sum / fmt.channels);
    }
    return {std::make_shared<AudioClip>(std::move(name), static_cast<int>(fmt.rate), std::move(pcm)), {}};
}

bool AudioClip::SaveWav(const std::string& path, std::string* error) const {
    const std::vector<std::int16_t>& samples = Samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. A clip of 100
    // samples has 200 data bytes, so 236 is written here and the file is 244 bytes long.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, 1);
    PutU32(out, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second: one channel of 2-byte samples, so 44100 Hz gives 88200.
    PutU32(out, static_cast<std::uint32_t>(sampleRate_ * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        if (error != nullptr) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
