#pragma once
// A signal that its owner fires (a widget's click, an ads backend's reward) and
// others listen to. A listener may name an owner (a component or scene object):
// it is dropped once that owner has been destroyed, so a handler never runs on a
// dead component.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // A copy has the same listeners but a life of its own.
    Signal(const Signal& other) : entries_(other.entries_), nextId_(other.nextId_) {}
    Signal& operator=(const Signal& other) {
        entries_ = other.entries_;
        nextId_ = other.nextId_;
        return *this;
    }

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener, const Object* owner = nullptr) {
        Entry e;
        e.id = nextId_++;
        e.fn = std::make_shared<Listener>(std::move(listener));
        e.hasOwner = owner != nullptr;
        if (owner != nullptr) e.owner = owner->AliveToken();
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }

    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { entries_.clear(); }

    /// Listeners whose owner is still alive.
    size_t ListenerCount() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += Alive(e) ? 1 : 0;
        return n;
    }

    /// Calls every live listener in the order they were added. Listeners added or
    /// removed while it runs take effect from the next call. A listener may destroy
    /// the object that owns this signal (a close button closing its panel): the
    /// remaining listeners are then skipped.
    void Invoke(Args... args) {
        const std::weak_ptr<char> life = life_;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (Alive(e)) (*e.fn)(args...);
            if (life.expired()) return;
        }
        Prune();
    }

private:
    struct Entry {
        int id = 0;
        std::shared_ptr<Listener> fn;
        std::weak_ptr<char> owner;
        bool hasOwner = false;
    };
    static bool Alive(const Entry& e) { return !e.hasOwner || !e.owner.expired(); }
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return !Alive(e); });
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
    /// Expires when this signal is destroyed; each signal has its own.
    std::shared_ptr<char> life_ = std::make_shared<char>('\0');
};

}  // namespace engine
