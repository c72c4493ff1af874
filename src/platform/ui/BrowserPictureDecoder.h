#pragma once
// The browser form of the picture service (the web build, which has no threads
// of its own): each picture is decoded by a worker of the page, off the page's
// main thread. The worker decodes with the browser's createImageBitmap, halved
// to the shown size by its resize, and reads the pixels back through an
// OffscreenCanvas; Poll copies a finished picture's pixels in and ends the
// decode, on the main loop, in the order the decodes were started, one
// picture's pixels a frame (two pictures ending together cost two frames a copy
// each, not one frame both). The checks before a decode (the formats we take,
// the largest size) are the desktop's, made on the main thread from the headers.

#include <cstddef>
#include <deque>
#include <string>

#include "platform/ui/PictureDecoder.h"

namespace engine {

class BrowserPictureDecoder final : public PictureDecoder {
public:
    /// Whether the browser has what the worker needs (workers, createImageBitmap,
    /// OffscreenCanvas).
    static bool Available();

    /// The worker starts with the first decode (a run that downloads no picture
    /// starts none); where it cannot start or stops, pictures are decoded in the
    /// frame, as InlinePictureDecoder does.
    BrowserPictureDecoder() = default;
    /// Stops the worker; decodes still in it end as failed ("cancelled").
    ~BrowserPictureDecoder() override;
    BrowserPictureDecoder(const BrowserPictureDecoder&) = delete;
    BrowserPictureDecoder& operator=(const BrowserPictureDecoder&) = delete;

    PictureDecodePtr Decode(std::string bytes, int maxDimension = TextureDecoder::kMaxDimension) override;
    void Poll() override;
    std::size_t Pending() const override { return jobs_.size(); }

private:
    struct Job {
        PictureDecodePtr decode;
        int id = 0;  ///< the worker's job; 0: ended (refused, taken from the worker, or decoded in the frame)
        int maxDimension = 0;
        int width = 0;  ///< the size asked of the worker
        int height = 0;
        std::string bytes;  ///< kept while the worker has them, for a decode in the frame should it stop
        TexturePtr picture;
        std::string error;
    };
    /// Ends the first job when it has ended in the worker (or was never sent);
    /// whether it did. A picture's pixels are copied in only while `mayCopy`,
    /// which then turns false: a Poll copies one picture (up to 4 MB) at most.
    bool FinishFirst(bool& mayCopy);
    /// Decodes the job's bytes here and now, as InlinePictureDecoder does.
    void DecodeInFrame(Job& job);

    int worker_ = 0;  ///< the page's worker; 0: none (yet)
    bool workerTried_ = false;
    std::deque<Job> jobs_;
};

}  // namespace engine
