/*
 * Decodes pictures in a page worker and ends them on the main loop. Decode checks the headers,
 * posts a copy of the bytes and queues a job; Poll asks only about the front job, so decodes end
 * in the order they started even when a later reply is already in. The EM_JS functions carry
 * everything between C++ and the page, keyed by a worker handle and a job id, with 0 meaning none
 * for both. Once the worker is lost, queued jobs are decoded in the frame from the bytes they
 * kept.
 */
#include "platform/ui/BrowserPictureDecoder.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

// The page's side: one worker per decoder in Module.trainsimPictures, its
// replies kept by job until Poll takes them. The worker decodes one picture
// after another, so at most one is held in pixels at a time besides the replies.
// Pictures come out as their bytes say, as on the desktop: no colour profile,
// no turning by a camera's orientation tag, alpha not multiplied in.
// clang-format off
EM_JS(int, trainsim_pictures_supported, (), {
  return typeof Worker !== "undefined" && typeof createImageBitmap !== "undefined" &&
         typeof OffscreenCanvas !== "undefined" && typeof URL !== "undefined" && !!URL.createObjectURL;
});

// 0 when the worker cannot start (a page whose content policy forbids it).
EM_JS(int, trainsim_pictures_open, (), {
  var work = function () {
    // Each message is chained onto this promise, which is what keeps decodes one at a time. The
    // catch inside the chain turns a failure into a reply, so one bad picture does not block those
    // after it.
    var queue = Promise.resolve();
    self.onmessage = function (event) {
      var job = event.data;
      queue = queue.then(function () {
        var options = { premultiplyAlpha: "none", colorSpaceConversion: "none", imageOrientation: "none" };
        if (job.resize) { options.resizeWidth = job.width; options.resizeHeight = job.height; options.resizeQuality = "high"; }
        return createImageBitmap(new Blob([job.bytes]), options).then(function (bitmap) {
          var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          var g = canvas.getContext("2d", { willReadFrequently: true });
          g.drawImage(bitmap, 0, 0);
          var reply = { id: job.id, width: bitmap.width, height: bitmap.height,
                        pixels: g.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer };
          bitmap.close();
          // The pixel buffer is transferred, not cloned, so the worker gives it up here.
          self.postMessage(reply, [reply.pixels]);
        }).catch(function (e) {
          self.postMessage({ id: job.id, error: "cannot decode picture: " + ((e && e.message) || String(e)) });
        });
      });
    };
  };
  var url = URL.createObjectURL(new Blob(["(" + work.toString() + ")();"], { type: "text/javascript" }));
  var worker = null;
  try { worker = new Worker(url); } catch (e) { URL.revokeObjectURL(url); return 0; }
  if (!Module.trainsimPictures) { Module.trainsimPictures = {}; Module.trainsimPicturesNext = 1; }
  var handle = Module.trainsimPicturesNext++;
  var state = { worker: worker, url: url, next: 1, replies: {}, failed: false };
  worker.onmessage = function (event) { state.replies[event.data.id] = event.data; };
  worker.onerror = function () { state.failed = true; };
  Module.trainsimPictures[handle] = state;
  return handle;
});

// The slice is needed because posting transfers the buffer, and the program's own heap cannot be
// given away. The C++ side therefore still has its bytes afterwards. Ids count from 1; 0 says the
// handle is unknown.
EM_JS(int, trainsim_pictures_start, (int handle, const char* bytes, int size, int width, int height, int resize), {
  var state = Module.trainsimPictures && Module.trainsimPictures[handle];
  if (!state) return 0;
  var id = state.next++;
  var copy = HEAPU8.slice(bytes, bytes + size);
  state.worker.postMessage({ id: id, bytes: copy.buffer, width: width, height: height, resize: resize !== 0 },
                           [copy.buffer]);
  return id;
});

// -1 while the job runs, -2 when the worker stopped first (or never started: a
// page's content policy may forbid it); otherwise the length of its reason (0:
// its pixels are there, width x height of them).
EM_JS(int, trainsim_pictures_poll, (int handle, int id, int width, int height), {
  var state = Module.trainsimPictures && Module.trainsimPictures[handle];
  if (!state) return -2;
  var reply = state.replies[id];
  if (!reply) return state.failed ? -2 : -1;
  if (!reply.error && (reply.width !== width || reply.height !== height)) {
    // The caller sizes its buffer from the width and height it asked for, so a picture of another
    // size must become an error here, before take copies the pixels.
    reply.error = "the browser decoded " + reply.width + "x" + reply.height + " pixels, not " + width + "x" + height;
  }
  return reply.error ? lengthBytesUTF8(reply.error) : 0;
});

// Call only after poll has returned 0 or more: `pixels` must hold width x height x 4 bytes for a
// picture, and `errorCapacity` must count the terminating zero. The reply is deleted, so it can be
// taken once.
EM_JS(void, trainsim_pictures_take, (int handle, int id, unsigned char* pixels, char* error, int errorCapacity), {
  var state = Module.trainsimPictures && Module.trainsimPictures[handle];
  if (!state) { stringToUTF8("cancelled", error, errorCapacity); return; }
  var reply = state.replies[id];
  if (!reply) return;
  if (reply.error) {
    stringToUTF8(reply.error, error, errorCapacity);
  } else {
    HEAPU8.set(new Uint8Array(reply.pixels), pixels);
  }
  delete state.replies[id];
});

EM_JS(void, trainsim_pictures_close, (int handle), {
  var state = Module.trainsimPictures && Module.trainsimPictures[handle];
  if (!state) return;
  state.worker.terminate();
  URL.revokeObjectURL(state.url);
  delete Module.trainsimPictures[handle];
});
// clang-format on

namespace engine {

bool BrowserPictureDecoder::Available() {
    return trainsim_pictures_supported() != 0;
}

BrowserPictureDecoder::~BrowserPictureDecoder() {
    for (Job& job : jobs_) {
        // Jobs with id 0 already hold their result and were only waiting for a Poll, so they end
        // with it instead of as cancelled.
        if (job.id == 0) {
            job.decode->Finish(std::move(job.picture), std::move(job.error));
        } else {
            job.decode->Finish(nullptr, "cancelled");
        }
    }
    if (worker_ != 0) trainsim_pictures_close(worker_);
}

PictureDecodePtr BrowserPictureDecoder::Decode(std::string bytes, int maxDimension) {
    Job job;
    job.decode = std::make_shared<PictureDecode>();
    job.maxDimension = maxDimension;
    if (!workerTried_) {
        // Set before the attempt, so a worker that fails to start, or stops later, is never
        // started again.
        workerTried_ = true;
        worker_ = trainsim_pictures_open();
        if (worker_ == 0) LogWarning("pictures: the page's picture worker cannot start; pictures are decoded in the frame");
    }
    int width = 0;
    int height = 0;
    job.bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(job.bytes.data());
    if (worker_ == 0) {
        DecodeInFrame(job);
    } else if (TextureDecoder::Inspect(data, job.bytes.size(), width, height, &job.error, maxDimension)) {
        ShownSize(width, height, job.width, job.height);
        // The target size is passed even without a resize, because poll checks the reply against
        // it.
        const bool resize = job.width != width || job.height != height;
        job.id = trainsim_pictures_start(worker_, job.bytes.data(), static_cast<int>(job.bytes.size()), job.width,
                                         job.height, resize ? 1 : 0);
        if (job.id == 0) DecodeInFrame(job);  // the worker is gone
    } else {
        // Inspect refused the picture: the id stays 0 and the job carries only its error.
        job.bytes.clear();
    }
    // A refusal (or a decode in the frame), too, ends in the next Poll, after the
    // decodes started before it.
    PictureDecodePtr decode = job.decode;
    jobs_.push_back(std::move(job));
    return decode;
}

// Uses up the job's bytes, so it can run once per job. The inline decoder has its result ready on
// return, which is why it is read straight away; id 0 then marks the job as ended.
void BrowserPictureDecoder::DecodeInFrame(Job& job) {
    const PictureDecodePtr decoded = InlinePictureDecoder().Decode(std::move(job.bytes), job.maxDimension);
    job.bytes.clear();
    job.picture = decoded->Picture();
    job.error = decoded->Error();
    job.id = 0;
}

bool BrowserPictureDecoder::FinishFirst(bool& mayCopy) {
    Job& job = jobs_.front();
    if (job.id != 0 && worker_ != 0) {
        const int errorLength = trainsim_pictures_poll(worker_, job.id, job.width, job.height);
        // A reply that arrived before the worker stopped is still taken, since poll looks for it
        // first. Otherwise the worker is closed and this job falls through to the decode below, as
        // do the jobs behind it, whose ids are still set.
        if (errorLength == -2) {
            LogWarning("pictures: the page's picture worker stopped; pictures are decoded in the frame");
            trainsim_pictures_close(worker_);
            worker_ = 0;
        } else if (errorLength < 0 || (errorLength == 0 && !mayCopy)) {
            return false;
        } else {
            if (errorLength == 0) mayCopy = false;
            // Four bytes a pixel: 640 x 360 takes 921,600. The casts come first so the product is
            // not worked out in int. For an error the buffer stays empty, as take then writes only
            // the text.
            std::vector<std::uint8_t> pixels(errorLength == 0 ? static_cast<std::size_t>(job.width) *
                                                                    static_cast<std::size_t>(job.height) * 4
                                                              : 0);
            // One extra byte for the terminator that take writes; the resize below drops it again.
            std::string error(static_cast<std::size_t>(errorLength) + 1, '\0');
            trainsim_pictures_take(worker_, job.id, pixels.data(), error.data(), errorLength + 1);
            error.resize(static_cast<std::size_t>(errorLength));
            if (errorLength == 0) job.picture = std::make_shared<Texture>(job.width, job.height, std::move(pixels));
            job.error = std::move(error);
            job.id = 0;
        }
    }
    if (job.id != 0) DecodeInFrame(job);  // the worker stopped before this one ended
    // `job` refers into the deque and dies with pop_front, so its parts are moved out first.
    // Finish comes last, when the queue no longer holds this job.
    PictureDecodePtr decode = std::move(job.decode);
    TexturePtr picture = std::move(job.picture);
    std::string error = std::move(job.error);
    jobs_.pop_front();
    decode->Finish(std::move(picture), std::move(error));
    return true;
}

void BrowserPictureDecoder::Poll() {
    // Renewed on each call, which makes the limit one copied picture per Poll.
    bool mayCopy = true;
    while (!jobs_.empty() && FinishFirst(mayCopy)) {
    }
}

}  // namespace engine
