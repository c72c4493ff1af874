#pragma once
// An HTTP or HTTPS server on 127.0.0.1 that runs in the test process on its own
// threads, for tests of the game's downloads against a real network stack.
// Handlers that stall (a server that never answers, one that drips) wait with
// Pause(), which ends early once the server is being stopped.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/TestCertificate.h"

namespace test_support {

class LoopbackServer {
public:
    /// Plain HTTP.
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) { Configure(); }
    /// HTTPS with `identity` (its certificate is presented as is).
    explicit LoopbackServer(const CertifiedKey& identity)
        : server_(std::make_unique<httplib::SSLServer>(identity.cert.get(), identity.key.get())), https_(true) {
        Configure();
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Add routes here before Start().
    httplib::Server& Routes() { return *server_; }

    /// Binds a free port and starts serving; false when no port could be bound.
    bool Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop() before the accept loop runs would be lost: wait for it.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int Port() const { return port_; }
    /// "127.0.0.1:PORT", as a host setting names it.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    /// "http(s)://127.0.0.1:PORT".
    std::string Base() const { return std::string(https_ ? "https://" : "http://") + Host(); }
    std::string Url(const std::string& path) const { return Base() + path; }

    /// Waits `seconds` inside a handler; returns false when the server is
    /// stopping (the handler should then return).
    bool Pause(double seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }

    /// Requests served so far, counted by the routes that call Count().
    void Count() { ++hits_; }
    int Hits() const { return hits_.load(); }

private:
    /// One request per connection, so that stopping never waits for a client's idle connection.
    void Configure() { server_->set_keep_alive_max_count(1); }

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> hits_{0};
};

}  // namespace test_support
