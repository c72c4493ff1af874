/*
 * Decodes picture bytes and halves large results, either inside the call or on a worker thread. In
 * the threaded form a job passes from waiting_ through the worker to finished_, both guarded by
 * mutex_, and Poll then ends its PictureDecode on the main loop. The worker fills in the job but
 * leaves the handle alone, so completion is not signalled from its thread.
 */
#include "platform/ui/PictureDecoder.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#ifdef __EMSCRIPTEN__
#include "platform/ui/BrowserPictureDecoder.h"
#endif

namespace engine {

namespace {

/// Halves `picture` until it fits kLargestShown pixels either way.
TexturePtr ShrinkToShow(TexturePtr picture) {
    int w = picture->Width();
    int h = picture->Height();
    if (w <= PictureDecoder::kLargestShown && h <= PictureDecoder::kLargestShown) return picture;
    std::vector<std::uint8_t> pixels = picture->Pixels();
    while (w > PictureDecoder::kLargestShown || h > PictureDecoder::kLargestShown) {
        int nw = 0;
        int nh = 0;
        pixels = HalfSize(pixels.data(), 4, w, h, nw, nh);
        w = nw;
        h = nh;
    }
    return std::make_shared<Texture>(w, h, std::move(pixels));
}

TexturePtr DecodeBytes(const std::string& bytes, int maxDimension, std::string& error) {
    TexturePtr picture = TextureDecoder::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                &error, maxDimension);
    return picture != nullptr ? ShrinkToShow(std::move(picture)) : nullptr;
}

}  // namespace

void PictureDecoder::ShownSize(int width, int height, int& shownWidth, int& shownHeight) {
    // 3000 x 500 takes two rounds to 750 x 125, while 4096 x 1 ends as 1024 x 1. The rounding has
    // to agree with HalfSize, or the size told here differs from the picture's.
    while (width > kLargestShown || height > kLargestShown) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    shownWidth = width;
    shownHeight = height;
}

void PictureDecode::Finish(TexturePtr picture, std::string error) {
    if (done_->IsDone()) return;
    picture_ = std::move(picture);
    error_ = picture_ != nullptr ? std::string() : std::move(error);
    // Set last, because whoever sees the decode done may read the picture and the error at once.
    done_->SetDone();
}

PictureDecodePtr InlinePictureDecoder::Decode(std::string bytes, int maxDimension) {
    auto decode = std::make_shared<PictureDecode>();
    std::string error;
    TexturePtr picture = DecodeBytes(bytes, maxDimension, error);
    decode->Finish(std::move(picture), std::move(error));
    return decode;
}

// The thread may enter Run immediately; worker_ is declared last so that the mutex, the queues and
// stop_ exist by then.
ThreadedPictureDecoder::ThreadedPictureDecoder() : worker_([this] { Run(); }) {}

ThreadedPictureDecoder::~ThreadedPictureDecoder() {
    std::deque<std::unique_ptr<Job>> left;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Emptied under the same lock that sets stop_, so the worker cannot start another of these
        // jobs.
        left.swap(waiting_);
    }
    wake_.notify_all();
    worker_.join();
    for (const auto& job : left) job->decode->Finish(nullptr, "cancelled");
    // After the join no other thread touches finished_, so it needs no lock; it includes the job
    // the worker was busy with. Finishing every handle keeps routines from waiting forever.
    for (const auto& job : finished_) job->decode->Finish(std::move(job->picture), std::move(job->error));
}

PictureDecodePtr ThreadedPictureDecoder::Decode(std::string bytes, int maxDimension) {
    auto job = std::make_unique<Job>();
    job->decode = std::make_shared<PictureDecode>();
    job->bytes = std::move(bytes);
    job->maxDimension = maxDimension;
    // Kept before the job is moved into the queue, where the worker may take it at any moment.
    PictureDecodePtr decode = job->decode;
    ++pending_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(job));
    }
    wake_.notify_one();
    return decode;
}

void ThreadedPictureDecoder::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short and lets Finish run without it, so code that Finish sets
        // off could call Decode, which locks the same mutex.
        done.swap(finished_);
    }
    pending_ -= done.size();
    for (const auto& job : done) job->decode->Finish(std::move(job->picture), std::move(job->error));
}

void ThreadedPictureDecoder::Run() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is checked before sleeping too, so a job queued earlier is not missed,
            // and a spurious wake-up goes back to sleep.
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (stop_) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Runs unlocked, as the job is in neither queue now; Decode and Poll need not wait for a
        // long picture.
        job->picture = DecodeBytes(job->bytes, job->maxDimension, job->error);
        job->bytes.clear();
        // clear alone would keep the memory of the encoded bytes while the job waits for Poll.
        job->bytes.shrink_to_fit();
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(job));
    }
}

std::shared_ptr<PictureDecoder> MakeBackgroundPictureDecoder() {
#ifdef __EMSCRIPTEN__
    if (BrowserPictureDecoder::Available()) return std::make_shared<BrowserPictureDecoder>();
    return std::make_shared<InlinePictureDecoder>();
#else
    return std::make_shared<ThreadedPictureDecoder>();
#endif
}

PictureDecodePtr DecodePicture(Engine& engine, std::string bytes, int maxDimension) {
    if (PictureDecoder* decoder = engine.GetServices().Get<PictureDecoder>()) {
        return decoder->Decode(std::move(bytes), maxDimension);
    }
    // The temporary decoder may go at once: the handle is shared and already finished.
    return InlinePictureDecoder().Decode(std::move(bytes), maxDimension);
}

void PictureSystem::PollInput(Engine& engine) {
    if (PictureDecoder* decoder = engine.GetServices().Get<PictureDecoder>()) decoder->Poll();
}

}  // namespace engine
