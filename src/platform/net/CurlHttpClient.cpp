#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkHttpClient.h"

namespace engine {

namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Milliseconds(double seconds) {
    if (!(seconds > 0.0)) return 1;  // 0 would mean "no limit" to curl
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
}

}  // namespace

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    HttpRequestPtr request;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (n > self->cap - self->body.size()) {
            self->overCap = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        self->body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(const std::string& extraCaFile) {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) LogError("http: cannot create the transfer set; every request will fail");
    if (extraCaFile.empty()) return;
    std::string extra;
    std::string error;
    if (!ReadFileCapped(extraCaFile, FileCaps::kCaFile, extra, &error) || extra.empty()) {
        LogWarning("http: cannot use the CA file (" + (error.empty() ? "'" + extraCaFile + "' is empty" : error) +
                   "); only the system's CAs are trusted");
        return;
    }
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::string system;
    if (info != nullptr && info->cainfo != nullptr && !ReadFileCapped(info->cainfo, FileCaps::kCaFile, system, &error)) {
        LogWarning("http: cannot read the system's CA bundle (" + error + ")");
    }
    caBundle_ = system + "\n" + extra;
}

CurlHttpClient::~CurlHttpClient() {
    while (!transfers_.empty()) {
        transfers_.back()->request->Fail("cancelled");
        Remove(*transfers_.back());
    }
    if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestPtr CurlHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    if (HttpRequestPtr refused = RefuseUnlessWebAddress(url, options)) return refused;
    auto request = std::make_shared<HttpRequest>(url, options);
    CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        request->Fail("cannot start a transfer");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->request = request;
    transfer->cap = options.maxReplyBytes;

    const long redirects = std::clamp(options.maxRedirects, 0, HttpRequestOptions::kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, redirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, redirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "trainsim");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (!caBundle_.empty()) {
        curl_blob blob{caBundle_.data(), caBundle_.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->Fail("cannot start a transfer");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

void CurlHttpClient::Poll(double /*now*/) {
    if (multi_ == nullptr || transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer == nullptr) continue;
        FinishTransfer(*transfer, static_cast<int>(message->data.result));
        Remove(*transfer);
    }
}

void CurlHttpClient::FinishTransfer(Transfer& transfer, int curlCode) {
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    const auto code = static_cast<CURLcode>(curlCode);
    const std::string cap = std::to_string(transfer.cap);
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply larger than " + cap + " bytes";
    } else if (code != CURLE_OK) {
        response.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        response.error = "HTTP status " + std::to_string(status);
        response.body = std::move(transfer.body);
    } else {
        response.ok = true;
        response.body = std::move(transfer.body);
    }
    transfer.request->Finish(std::move(response));
}

void CurlHttpClient::Remove(Transfer& transfer) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                 [&transfer](const std::unique_ptr<Transfer>& t) { return t.get() == &transfer; });
    if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace engine

namespace engine {

std::shared_ptr<HttpClient> MakeNetworkHttpClient(const std::string& extraCaFile) {
    return std::make_shared<CurlHttpClient>(extraCaFile);
}

}  // namespace engine
