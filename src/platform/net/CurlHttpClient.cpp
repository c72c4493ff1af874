/*
 * Runs HTTP GETs through libcurl on one worker thread, so the main loop only sets them up and
 * collects results. Get configures a transfer and queues it in `added`; Run moves it to its own
 * `live` list, drives it and records the outcome, then puts it in `finished`; Poll matches it to
 * its request by address and finishes that request. Ownership of the transfer moves along that
 * path, and the two queues and the stop flag are shared under the mutex. `running_` stays on the
 * main loop.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"
#include "platform/net/NetworkHttpClient.h"

namespace engine {

namespace {

// libcurl is opened when the first request is made, not linked (SharedLibrary.h): a run that
// never goes online (a headless run, a level played offline) loads neither it nor the
// thirty-odd libraries of its TLS, name and login stack.
#define ENGINE_CURL_FUNCTIONS(X) \
    X(easy_cleanup)              \
    X(easy_getinfo)              \
    X(easy_init)                 \
    X(easy_setopt)               \
    X(easy_strerror)             \
    X(global_init)               \
    X(multi_add_handle)          \
    X(multi_cleanup)             \
    X(multi_info_read)           \
    X(multi_init)                \
    X(multi_perform)             \
    X(multi_poll)                \
    X(multi_remove_handle)       \
    X(multi_wakeup)              \
    X(version_info)

struct CurlApi {
    bool loaded = false;
// Each pointer takes its type from curl's own header, so calls through the table are type-checked
// like linked ones.
#define ENGINE_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_MEMBER)
#undef ENGINE_CURL_MEMBER
};

CurlApi LoadCurl() {
    CurlApi api;
    std::string error;
    const auto bind = [&api](void* library) {
        bool all = true;
// The bind call stands left of `&&`, so a missing function does not stop the later ones from being
// tried.
#define ENGINE_CURL_BIND(name) all = BindFunction(library, "curl_" #name, api.name) && all;
        ENGINE_CURL_FUNCTIONS(ENGINE_CURL_BIND)
#undef ENGINE_CURL_BIND
        return all;
    };
    if (!OpenSharedLibraryWith("libcurl.so.4", "libcurl", bind, error)) {
        LogError("http: " + error + "; every request will fail");
        // A fresh table is returned rather than `api`, which may be partly bound; `loaded` stays
        // false, and callers test that before using a pointer.
        return CurlApi{};
    }
    // Must succeed before any handle is made. It runs inside the initialisation of the static in
    // Curl(), hence once per run.
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        LogError("http: libcurl did not start; every request will fail");
        return CurlApi{};
    }
    api.loaded = true;
    return api;  // the library stays open for the rest of the run
}

/// libcurl's functions, loaded and started on the first call (thread-safe).
const CurlApi& Curl() {
    // A failed load is kept as well, so later calls see the same unloaded table and do not try
    // again.
    static const CurlApi api = LoadCurl();
    return api;
}

// Rounds up, so a tiny limit does not become 0: 0.0004 s gives 1 ms and 2.5 s gives 2500. The
// negated test also sends NaN to 1, and the upper bound of 86400000 keeps the value within a
// 32-bit long.
long Milliseconds(double seconds) {
    if (!(seconds > 0.0)) return 1;  // 0 would mean "no limit" to curl
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
}

}  // namespace

/// One transfer: made on the main loop, then the worker's until it ends.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;  ///< filled by the worker when the transfer ends

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The body never exceeds the cap, so the subtraction cannot wrap. With a cap of 1048576
        // and 1048000 bytes held, 576 are left: a chunk of 1000 is refused whole, one of 576 still
        // fits.
        if (n > self->cap - self->body.size()) {
            self->overCap = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        self->body.append(data, n);
        return n;
    }

    /// The outcome of the ended transfer (worker only).
    void End(int curlCode) {
        long status = 0;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        const auto code = static_cast<CURLcode>(curlCode);
        // Tested first because a refusal by Write reaches here as a plain write error, whose text
        // would hide the real cause. The second test covers curl itself stopping at the size
        // limit.
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "reply larger than " + std::to_string(cap) + " bytes";
        } else if (code != CURLE_OK) {
            response.error = errorText[0] != '\0' ? errorText : Curl().easy_strerror(code);
        } else if (status < 200 || status > 299) {
            // The transfer worked but the server answered with an error: a 404 gives "HTTP status
            // 404" with `ok` false, and its body is kept for the caller.
            response.error = "HTTP status " + std::to_string(status);
            response.body = std::move(body);
        } else {
            response.ok = true;
            response.body = std::move(body);
        }
    }
};

/// What the main loop and the worker share, under `mutex`.
struct CurlHttpClient::Worker {
    CURLM* multi = nullptr;  ///< the worker's alone, but for curl_multi_wakeup
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> added;     ///< to start
    std::vector<std::unique_ptr<Transfer>> finished;  ///< ended, to hand back
    bool stop = false;
    std::thread thread;
};

CurlHttpClient::CurlHttpClient(const std::string& extraCaFile) : worker_(std::make_unique<Worker>()) {
    if (extraCaFile.empty()) return;
    std::string extra;
    std::string error;
    if (!ReadFileCapped(extraCaFile, FileCaps::kCaFile, extra, &error) || extra.empty()) {
        LogWarning("http: cannot use the CA file (" + (error.empty() ? "'" + extraCaFile + "' is empty" : error) +
                   "); only the system's CAs are trusted");
        return;
    }
    // A usable extra CA file makes libcurl load here, ahead of the first request, because only the
    // library can tell where its default bundle lies.
    const curl_version_info_data* info = Curl().loaded ? Curl().version_info(CURLVERSION_NOW) : nullptr;
    std::string system;
    if (info != nullptr && info->cainfo != nullptr && !ReadFileCapped(info->cainfo, FileCaps::kCaFile, system, &error)) {
        LogWarning("http: cannot read the system's CA bundle (" + error + ")");
    }
    // Get hands this to curl in place of its default CA file, hence the joining. The newline keeps
    // the last PEM line of one part from running into the first of the other.
    caBundle_ = system + "\n" + extra;
}

bool CurlHttpClient::Started() {
    // The first attempt decides for good: a failed start is not repeated, and later calls just
    // report whether the set exists.
    if (started_) return worker_->multi != nullptr;
    started_ = true;
    if (!Curl().loaded) return false;
    worker_->multi = Curl().multi_init();
    if (worker_->multi == nullptr) {
        LogError("http: cannot create the transfer set; every request will fail");
        return false;
    }
    // Started after `multi` is set, so Run can read that pointer without the lock.
    worker_->thread = std::thread([this] { Run(); });
    return true;
}

CurlHttpClient::~CurlHttpClient() {
    if (worker_->thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(worker_->mutex);
            worker_->stop = true;
        }
        Curl().multi_wakeup(worker_->multi);
        // The worker must be gone before the set is cleaned up below, since it removes its handles
        // from that set on its way out.
        worker_->thread.join();
    }
    // This includes requests whose transfer had already ended but had not been collected by Poll;
    // they too end as cancelled.
    for (const auto& [transfer, request] : running_) request->Fail("cancelled");
    if (worker_->multi != nullptr) Curl().multi_cleanup(worker_->multi);
}

HttpRequestPtr CurlHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    if (HttpRequestPtr refused = RefuseUnlessWebAddress(url, options)) return refused;
    auto request = std::make_shared<HttpRequest>(url, options);
    CURL* easy = Started() ? Curl().easy_init() : nullptr;
    if (easy == nullptr) {
        request->Fail("cannot start a transfer");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->cap = options.maxReplyBytes;

    // Clamping also keeps out -1, which curl takes as unlimited: -1 becomes 0 and 10 becomes 3.
    const long redirects = std::clamp(options.maxRedirects, 0, HttpRequestOptions::kMaxRedirects);
    Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, redirects > 0 ? 1L : 0L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, redirects);
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
    // Lets curl give up early when the server announces too large a size; Write catches replies
    // that announce none.
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, "trainsim");
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Curl keeps this pointer and the one for Write, so the transfer must stay at its heap address
    // until its easy handle is cleaned up.
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (!caBundle_.empty()) {
        curl_blob blob{caBundle_.data(), caBundle_.size(), CURL_BLOB_COPY};
        Curl().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Taken before the move below, which empties `transfer`. The raw pointer serves only as a key
    // for Poll.
    running_.emplace_back(transfer.get(), request);
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->added.push_back(std::move(transfer));
    }
    // If the worker is not sleeping at this moment, its next multi_poll returns at once, so the
    // new transfer is not left waiting.
    Curl().multi_wakeup(worker_->multi);
    return request;
}

void CurlHttpClient::Poll(double /*now*/) {
    if (running_.empty()) return;
    std::vector<std::unique_ptr<Transfer>> ended;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // Swapping empties the shared list in one short step, so requests are finished without
        // holding the lock.
        ended.swap(worker_->finished);
    }
    for (const std::unique_ptr<Transfer>& transfer : ended) {
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [&transfer](const auto& r) { return r.first == transfer.get(); });
        if (it == running_.end()) continue;
        const HttpRequestPtr request = it->second;
        // Erased before Finish, so the request no longer counts as active when its outcome is set;
        // the copied pointer above keeps it alive.
        running_.erase(it);
        request->Finish(std::move(transfer->response));
    }
}

void CurlHttpClient::Run() {
    CURLM* multi = worker_->multi;
    std::vector<std::unique_ptr<Transfer>> live;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(worker_->mutex);
            // Checked before the queue is taken, so transfers still waiting at shutdown are not
            // started.
            if (worker_->stop) break;
            for (std::unique_ptr<Transfer>& t : worker_->added) {
                if (Curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
                    // This transfer never ran, so End is skipped: the status stays 0 and Poll
                    // delivers the error like any other outcome.
                    t->response.error = "cannot start a transfer";
                    Curl().easy_cleanup(t->easy);
                    t->easy = nullptr;
                    worker_->finished.push_back(std::move(t));
                } else {
                    live.push_back(std::move(t));
                }
            }
            worker_->added.clear();
        }
        int running = 0;
        Curl().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto it = std::find_if(live.begin(), live.end(),
                                         [message](const auto& t) { return t->easy == message->easy_handle; });
            if (it == live.end()) continue;
            std::unique_ptr<Transfer> done = std::move(*it);
            live.erase(it);
            // End comes first because it needs the live easy handle, and because removing the
            // handle invalidates `message`.
            done->End(static_cast<int>(message->data.result));
            Curl().multi_remove_handle(multi, done->easy);
            Curl().easy_cleanup(done->easy);
            done->easy = nullptr;
            std::lock_guard<std::mutex> lock(worker_->mutex);
            worker_->finished.push_back(std::move(done));
        }
        // Sleeps until a socket is ready, a timeout of curl's is due or the main loop wakes it.
        Curl().multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Unfinished transfers are dropped without an outcome; the destructor fails their requests
    // after the join.
    for (const std::unique_ptr<Transfer>& t : live) {
        Curl().multi_remove_handle(multi, t->easy);
        Curl().easy_cleanup(t->easy);
    }
    std::lock_guard<std::mutex> lock(worker_->mutex);
    for (const std::unique_ptr<Transfer>& t : worker_->added) Curl().easy_cleanup(t->easy);
    worker_->added.clear();
}

}  // namespace engine

namespace engine {

// Creating the client starts no thread; that waits for the first accepted Get.
std::shared_ptr<HttpClient> MakeNetworkHttpClient(const std::string& extraCaFile) {
    return std::make_shared<CurlHttpClient>(extraCaFile);
}

}  // namespace engine
