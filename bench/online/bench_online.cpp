// What the menu's downloads cost the frames: the main loop's longest stretch
// while the first HTTPS request of a run is made (the TLS set-up reads the CA
// bundle), and the longest frame while a picture of 4096 × 4096 pixels decodes,
// with the picture service in the background (the game's window) and inline
// (what a frame pays when pictures are decoded, and halved to the largest size
// shown, on the main loop). Figures are
// the counters `longest_ms` (median of the repetitions); the goal is that no
// frame passes 20 ms.
//
// The progressive JPEG and the GIF in pictures/ were made with ImageMagick:
//   convert -size 4096x4096 gradient:'#3070c0-#f0c040' -interlace JPEG -quality 80 progressive-4096.jpg
//   convert -size 4096x4096 xc:'#3070c0' plain-4096.gif

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/PictureDecoder.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificate.h"
#include "support/TestPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const test_support::TestCertificates& Certificates() {
    static const test_support::TestCertificates certificates;
    return certificates;
}

/// The main loop's longest stretch in the first HTTPS request of a fresh client:
/// the call that starts it and every Poll (frames a millisecond apart) until it ends.
void BM_FirstHttpsRequest(benchmark::State& state) {
    test_support::LoopbackServer server(Certificates().Server());
    server.Routes().Get("/zelkor/zelkor.xml",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("<zelkor/>", "text/xml"); });
    if (!server.Start()) {
        state.SkipWithError("no loopback port");
        return;
    }
    double longest = 0.0;
    for (auto _ : state) {
        engine::CurlHttpClient client(Certificates().CaFile());
        const auto start = Clock::now();
        const engine::HttpRequestPtr request = client.Get(server.Url("/zelkor/zelkor.xml"));
        longest = Ms(Clock::now() - start);
        while (!request->IsDone()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto poll = Clock::now();
            client.Poll(0.0);
            longest = std::max(longest, Ms(Clock::now() - poll));
        }
        if (!request->Response().ok) state.SkipWithError(request->Response().error.c_str());
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_FirstHttpsRequest)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

std::string FileBytes(const std::string& name) {
    std::ifstream in(std::string(TRAINSIM_SOURCE_DIR) + "/bench/online/pictures/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// A baseline JPEG of a gradient.
std::string JpegBytes(int size) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const auto y = static_cast<std::uint8_t>((i / 3) / static_cast<size_t>(size) * 255 / static_cast<size_t>(size));
        rgb[i] = y;
        rgb[i + 1] = 120;
        rgb[i + 2] = static_cast<std::uint8_t>(255 - y);
    }
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int n) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(n)); },
        &out, size, size, 3, rgb.data(), 85);
    return out;
}

enum Picture { kPng = 0, kJpeg = 1, kProgressiveJpeg = 2, kGif = 3 };

const std::string& PictureBytes(int kind) {
    static const std::string png = test_support::PngBytes(4096, 4096, 48, 112, 192);
    static const std::string jpeg = JpegBytes(4096);
    static const std::string progressive = FileBytes("progressive-4096.jpg");
    static const std::string gif = FileBytes("plain-4096.gif");
    switch (kind) {
        case kPng: return png;
        case kJpeg: return jpeg;
        case kProgressiveJpeg: return progressive;
        default: return gif;
    }
}

/// Arguments: the picture, and 1 for the background service (0: inline). The
/// longest headless frame from the one that starts the decode to the one that
/// hands the picture over.
void BM_FramesWhileAPictureDecodes(benchmark::State& state) {
    const std::string& bytes = PictureBytes(static_cast<int>(state.range(0)));
    const bool background = state.range(1) != 0;
    double longest = 0.0;
    for (auto _ : state) {
        engine::Engine e;
        engine::RunServices services;
        if (background) services.pictures = std::make_shared<engine::ThreadedPictureDecoder>();
        engine::AddHeadlessSystems(e, std::move(services));
        e.Scenes().Register("Menu", [](engine::Scene&) {});
        e.Scenes().LoadScene("Menu");
        e.Frame(1.0 / 60.0);
        auto start = Clock::now();
        const engine::PictureDecodePtr decode = engine::DecodePicture(e, bytes);
        e.Frame(1.0 / 60.0);
        longest = Ms(Clock::now() - start);
        while (!decode->IsDone()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            start = Clock::now();
            e.Frame(1.0 / 60.0);
            longest = std::max(longest, Ms(Clock::now() - start));
        }
        if (decode->Picture() == nullptr) state.SkipWithError(decode->Error().c_str());
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_FramesWhileAPictureDecodes)
    ->ArgsProduct({{kPng, kJpeg, kProgressiveJpeg, kGif}, {0, 1}})
    ->ArgNames({"picture", "background"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
