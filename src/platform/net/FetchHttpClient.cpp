/*
 * Runs GET requests through the browser's fetch and collects the results by polling. Get starts a
 * fetch whose promise fills an entry on the page; Poll asks for the entry's sizes, makes buffers
 * to match, takes the bytes out and finishes the request. The C++ side knows an entry only by its
 * id, and the entry stays in the page's table until take or cancel deletes it.
 */
#include "platform/net/FetchHttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "platform/net/NetworkHttpClient.h"

// The page's side: one entry per request in Module.trainsimFetches, filled by
// the fetch's promise and taken (then forgotten) by Poll.
// clang-format off
EM_JS(int, trainsim_fetch_start, (const char* url, double totalSeconds, double maxBytes), {
  if (!Module.trainsimFetches) { Module.trainsimFetches = {}; Module.trainsimFetchNext = 1; }
  var id = Module.trainsimFetchNext++;
  var entry = { done: false, ok: false, status: 0, error: "", body: new Uint8Array(0), abort: null };
  Module.trainsimFetches[id] = entry;
  var address = UTF8ToString(url);
  var control = new AbortController();
  entry.abort = function (why) { if (!entry.error) entry.error = why; control.abort(); };
  var timer = setTimeout(function () { entry.abort("timed out after " + totalSeconds + " s"); }, totalSeconds * 1000);
  var refused = function (u) { return u.protocol !== "http:" && u.protocol !== "https:"; };
  fetch(address, { signal: control.signal, credentials: "omit", cache: "no-store", redirect: "follow" })
    .then(function (reply) {
      // Recorded before the checks below, so a reply that they turn down still reports its HTTP
      // status.
      entry.status = reply.status;
      if (reply.url && refused(new URL(reply.url))) throw new Error("redirected to a refused address");
      // A missing length becomes -1, which passes the next check; the running total in pump then
      // enforces the cap.
      var declared = parseInt(reply.headers.get("content-length") || "-1", 10);
      if (declared > maxBytes) throw new Error("reply larger than " + maxBytes + " bytes");
      var reader = reply.body.getReader();
      var chunks = [];
      var total = 0;
      var pump = function () {
        return reader.read().then(function (part) {
          if (part.done) return;
          total += part.value.length;
          // The abort stores the reason and stops the download; the throw ends the chain of reads.
          if (total > maxBytes) { entry.abort("reply larger than " + maxBytes + " bytes"); throw new Error(entry.error); }
          chunks.push(part.value);
          return pump();
        });
      };
      return pump().then(function () {
        // Joins the chunks in order of arrival: chunks of 3 and 5 bytes go to offsets 0 and 3 of
        // an 8-byte body. Until this is complete the entry keeps its empty body, so a failed read
        // leaves no partial data.
        var body = new Uint8Array(total);
        var at = 0;
        chunks.forEach(function (c) { body.set(c, at); at += c.length; });
        entry.body = body;
        entry.ok = reply.ok;
        if (!reply.ok) entry.error = "HTTP status " + reply.status;
      });
    })
    .catch(function (e) {
      entry.ok = false;
      // The first reason wins: an abort has already stored its own, such as the timeout, and the
      // browser's general abort error must not replace it.
      if (!entry.error) entry.error = (e && e.message) ? e.message : String(e);
    })
    .finally(function () { clearTimeout(timer); entry.done = true; });
  return id;
});

// Returns -1 while the fetch runs, otherwise the body length in bytes. An unknown id reads as a
// finished failure with no body, so the caller does not wait for it forever. The error length
// leaves out the terminating NUL.
EM_JS(int, trainsim_fetch_poll, (int id, int* status, int* ok, int* errorLength), {
  var entry = Module.trainsimFetches && Module.trainsimFetches[id];
  if (!entry) { HEAP32[status >> 2] = 0; HEAP32[ok >> 2] = 0; HEAP32[errorLength >> 2] = 0; return 0; }
  if (!entry.done) return -1;
  HEAP32[status >> 2] = entry.status;
  HEAP32[ok >> 2] = entry.ok ? 1 : 0;
  HEAP32[errorLength >> 2] = lengthBytesUTF8(entry.error);
  return entry.body.length;
});

// `body` needs room for the length that the poll returned, and `errorCapacity` counts the NUL. The
// entry is deleted, so its data can be taken just once.
EM_JS(void, trainsim_fetch_take, (int id, char* body, char* error, int errorCapacity), {
  var entry = Module.trainsimFetches && Module.trainsimFetches[id];
  if (!entry) return;
  HEAPU8.set(entry.body, body);
  stringToUTF8(entry.error, error, errorCapacity);
  delete Module.trainsimFetches[id];
});

// The promise's callbacks still hold the entry after the delete, so their late writes land in an
// object that no poll can find.
EM_JS(void, trainsim_fetch_cancel, (int id), {
  var entry = Module.trainsimFetches && Module.trainsimFetches[id];
  if (!entry) return;
  entry.abort("cancelled");
  delete Module.trainsimFetches[id];
});
// clang-format on

namespace engine {

FetchHttpClient::~FetchHttpClient() {
    for (Transfer& t : transfers_) {
        trainsim_fetch_cancel(t.id);
        t.request->Fail("cancelled");
    }
}

HttpRequestPtr FetchHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    if (HttpRequestPtr refused = RefuseUnlessWebAddress(url, options)) return refused;
    auto request = std::make_shared<HttpRequest>(url, options);
    // A zero, negative or NaN timeout falls back to 30 seconds.
    const double total = options.totalTimeoutSeconds > 0.0 ? options.totalTimeoutSeconds : 30.0;
    const int id = trainsim_fetch_start(url.c_str(), total, static_cast<double>(options.maxReplyBytes));
    transfers_.push_back(Transfer{id, request});
    return request;
}

void FetchHttpClient::Poll(double /*now*/) {
    for (size_t i = 0; i < transfers_.size();) {
        int status = 0;
        int ok = 0;
        int errorLength = 0;
        const int length = trainsim_fetch_poll(transfers_[i].id, &status, &ok, &errorLength);
        if (length < 0) {
            ++i;
            continue;
        }
        HttpResponse response;
        response.status = status;
        response.ok = ok != 0;
        response.body.resize(static_cast<size_t>(length));
        // The extra byte is for the NUL that stringToUTF8 writes; the resize after the take cuts
        // it off again. A 9-byte message uses a 10-byte buffer.
        std::string error(static_cast<size_t>(errorLength) + 1, '\0');
        trainsim_fetch_take(transfers_[i].id, response.body.data(), error.data(), errorLength + 1);
        error.resize(static_cast<size_t>(errorLength));
        response.error = response.ok ? std::string() : (error.empty() ? "request failed" : error);
        if (!response.ok && status == 0) response.body.clear();
        // The request is moved out and its slot erased before Finish runs, so the loop then holds
        // no reference into the list. The next transfer slides into slot i, which is why i does
        // not advance here.
        HttpRequestPtr request = std::move(transfers_[i].request);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        request->Finish(std::move(response));
    }
}

std::shared_ptr<HttpClient> MakeNetworkHttpClient(const std::string& /*extraCaFile*/) {
    // The browser trusts its own certificate store; an extra CA file is a desktop test aid.
    return std::make_shared<FetchHttpClient>();
}

}  // namespace engine
