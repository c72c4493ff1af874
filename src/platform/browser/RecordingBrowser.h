#pragma once
// The browser of headless runs and tests: records each link it is asked to
// open (and logs it) instead of starting a browser.

#include <string>
#include <vector>

#include "platform/browser/Browser.h"

namespace engine {

class RecordingBrowser final : public Browser {
public:
    /// The allowed links, in the order they were opened.
    const std::vector<std::string>& Opened() const { return opened_; }
    /// The refused links, in order.
    const std::vector<std::string>& Refused() const { return refused_; }
    void Clear() {
        opened_.clear();
        refused_.clear();
    }

protected:
    bool Launch(const std::string& url) override;
    void OnRefused(const std::string& url) override { refused_.push_back(url); }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace engine
