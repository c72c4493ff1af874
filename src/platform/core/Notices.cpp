/*
 * Keeps at most one notice per id and a revision number that tells a reader when to redraw. Both
 * Show functions go through Put; Clear and Tick remove entries.
 */
#include "platform/core/Notices.h"

#include <algorithm>

namespace engine {

void Notices::Put(Notice notice) {
    for (Notice& n : notices_) {
        if (n.id != notice.id) continue;
        // Compared before the move overwrites the old entry. Showing the same text again restarts
        // its time without raising the revision.
        if (n.text != notice.text || n.lasting != notice.lasting) ++revision_;
        n = std::move(notice);
        return;
    }
    notices_.push_back(std::move(notice));
    ++revision_;
}

void Notices::ShowLasting(const std::string& id, const std::string& text) { Put(Notice{id, text, 0.0, true}); }

void Notices::ShowFor(const std::string& id, const std::string& text, double seconds) {
    Put(Notice{id, text, seconds, false});
}

void Notices::Clear(const std::string& id) {
    const auto before = notices_.size();
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(), [&id](const Notice& n) { return n.id == id; }),
                   notices_.end());
    if (notices_.size() != before) ++revision_;
}

bool Notices::IsShown(const std::string& id) const {
    return std::any_of(notices_.begin(), notices_.end(), [&id](const Notice& n) { return n.id == id; });
}

void Notices::Tick(double realSeconds) {
    const auto before = notices_.size();
    for (Notice& n : notices_) {
        if (!n.lasting) n.secondsLeft -= realSeconds;
    }
    // Removal waits until all are aged: 0.5 seconds left with ticks of 0.2 goes on the third.
    // However many expire, the revision rises once.
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(),
                                  [](const Notice& n) { return !n.lasting && n.secondsLeft <= 0.0; }),
                   notices_.end());
    if (notices_.size() != before) ++revision_;
}

}  // namespace engine
