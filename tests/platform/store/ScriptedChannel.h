#pragma once
// A stand-in for the page's IndexedDB behind the browser store: keeps every
// batch it is sent and answers for each as the test says (still writing until
// told otherwise); a batch answered Written lands in `stored`.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/store/BrowserStore.h"

namespace test_support {

class ScriptedChannel final : public engine::BrowserStore::Channel {
public:
    struct Log {
        std::vector<engine::BrowserStore::Values> batches;
        std::map<int, State> answers;  ///< by batch id; Writing until set
        engine::BrowserStore::Values stored;   ///< what the batches that were written left
    };
    explicit ScriptedChannel(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    int Send(const engine::BrowserStore::Values& values) override {
        log_->batches.push_back(values);
        return static_cast<int>(log_->batches.size());
    }
    State StateOf(int id) override {
        const auto it = log_->answers.find(id);
        const State state = it == log_->answers.end() ? State::Writing : it->second;
        if (state == State::Written) {
            for (const auto& [key, value] : log_->batches.at(static_cast<size_t>(id) - 1)) log_->stored[key] = value;
        }
        return state;
    }

private:
    std::shared_ptr<Log> log_;
};

}  // namespace test_support
