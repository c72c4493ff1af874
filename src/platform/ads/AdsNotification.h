#pragma once
// A notification that an ads backend sends (a completed rewarded video) and game
// components listen to. A listener may name an owner (a component or scene
// object): it is dropped once that owner has been destroyed, so a handler never
// runs on a dead component.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class AdsNotification {
public:
    using Listener = std::function<void()>;

    /// Adds a listener; returns its id for RemoveListener (never 0).
    int AddListener(Listener listener, const Object* owner = nullptr) {
        Entry e;
        e.id = nextId_++;
        e.fn = std::make_shared<Listener>(std::move(listener));
        e.hasOwner = owner != nullptr;
        if (owner != nullptr) e.owner = owner->AliveToken();
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }

    /// Removes the listener with this id; unknown ids are ignored.
    void RemoveListener(int id) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                       entries_.end());
    }

    /// Listeners whose owner is still alive.
    size_t ListenerCount() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), Alive));
    }

    /// Calls every live listener once, in the order they were added. Listeners
    /// added or removed meanwhile take effect from the next send.
    void Send() {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (Alive(e)) (*e.fn)();
        }
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !Alive(e); }),
                       entries_.end());
    }

private:
    struct Entry {
        int id = 0;
        std::shared_ptr<Listener> fn;
        std::weak_ptr<char> owner;
        bool hasOwner = false;
    };
    static bool Alive(const Entry& e) { return !e.hasOwner || !e.owner.expired(); }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
