#pragma once
// Decoding downloaded pictures without holding up a frame: the engine's picture
// service. A decode is started with the encoded bytes and ends as a value (the
// picture, at most kLargestShown pixels either way, or why there is none) on the
// main loop, in the frame the service's Poll finds it finished; a routine waits
// for it with `co_await decode->Wait()`.
//
// Forms: InlinePictureDecoder decodes in the call that starts it (headless runs
// and tests: the same frames every run), ThreadedPictureDecoder on a worker
// thread of its own (the game's window: a 4096 × 4096 picture costs the frames
// nothing), BrowserPictureDecoder in a worker of the page (the web build).
// MakeBackgroundPictureDecoder gives the platform's background form.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Routine.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextureDecoder.h"

namespace engine {

/// One picture being decoded.
class PictureDecode {
public:
    PictureDecode() : done_(MakeCompletion()) {}

    bool IsDone() const { return done_->IsDone(); }
    /// The picture, or null (with Error()) when the bytes were none the decoder takes; once IsDone().
    const TexturePtr& Picture() const { return picture_; }
    const std::string& Error() const { return error_; }
    /// `co_await decode->Wait()` resumes the routine in the frame the decode finished.
    WaitFor Wait() const { return WaitFor(done_); }

    /// Ends the decode (decoders only, on the main loop; a second call is ignored).
    void Finish(TexturePtr picture, std::string error);

private:
    TexturePtr picture_;
    std::string error_;
    Completion done_;
};

using PictureDecodePtr = std::shared_ptr<PictureDecode>;

class PictureDecoder {
public:
    /// A decoded picture larger than this either way is halved until it fits:
    /// no widget shows more, and the renderer's upload of a 4096 × 4096 picture
    /// (64 MB and its mipmaps) would cost a frame of its own.
    static constexpr int kLargestShown = 1024;
    /// The size a decoded picture of `width` x `height` is shown at: halved (each
    /// side rounded down, at least 1) until it fits kLargestShown.
    static void ShownSize(int width, int height, int& shownWidth, int& shownHeight);

    virtual ~PictureDecoder() = default;

    /// Starts decoding `bytes` (a picture of at most `maxDimension` pixels either
    /// way, as TextureDecoder takes them). Never blocks on a decode of its own form's
    /// background; the inline form finishes before it returns.
    virtual PictureDecodePtr Decode(std::string bytes, int maxDimension = TextureDecoder::kMaxDimension) = 0;
    /// Finishes the decodes that ended; called on the main loop once a frame.
    virtual void Poll() = 0;
    /// Decodes started and not yet finished.
    virtual std::size_t Pending() const = 0;
};

/// Decodes at once, on the calling thread.
class InlinePictureDecoder final : public PictureDecoder {
public:
    PictureDecodePtr Decode(std::string bytes, int maxDimension = TextureDecoder::kMaxDimension) override;
    void Poll() override {}
    std::size_t Pending() const override { return 0; }
};

/// Decodes on a worker thread, one picture after another.
class ThreadedPictureDecoder final : public PictureDecoder {
public:
    ThreadedPictureDecoder();
    /// Waits for the picture being decoded, if any; decodes not yet started end as failed ("cancelled").
    ~ThreadedPictureDecoder() override;
    ThreadedPictureDecoder(const ThreadedPictureDecoder&) = delete;
    ThreadedPictureDecoder& operator=(const ThreadedPictureDecoder&) = delete;

    PictureDecodePtr Decode(std::string bytes, int maxDimension = TextureDecoder::kMaxDimension) override;
    void Poll() override;
    std::size_t Pending() const override { return pending_; }

private:
    struct Job {
        PictureDecodePtr decode;  ///< touched on the main loop only
        std::string bytes;
        int maxDimension = TextureDecoder::kMaxDimension;
        TexturePtr picture;
        std::string error;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> waiting_;
    std::vector<std::unique_ptr<Job>> finished_;
    bool stop_ = false;
    std::size_t pending_ = 0;  ///< main loop's count
    std::thread worker_;
};

/// The form that decodes in the background on this platform (a worker thread
/// on the desktop; in a browser the page's worker, or the inline form where the
/// browser cannot decode in a worker).
std::shared_ptr<PictureDecoder> MakeBackgroundPictureDecoder();

/// Starts decoding `bytes` with the engine's picture service (the inline form
/// when it has none).
PictureDecodePtr DecodePicture(Engine& engine, std::string bytes, int maxDimension = TextureDecoder::kMaxDimension);

/// Finishes the picture service's decodes at the start of every frame, before
/// the routines that wait for them.
class PictureSystem final : public EngineSystem {
public:
    void PollInput(Engine& engine) override;
};

}  // namespace engine
