#pragma once
// Short messages for the player that engine services raise about themselves
// (a save that could not be kept, a damaged save that was rebuilt). A service
// shows a notice under an id of its own; the UI's notice overlay draws every
// current notice over whatever scene is up. Game code does not need them.

#include <string>
#include <vector>

namespace engine {

class Notices {
public:
    struct Notice {
        std::string id;
        std::string text;
        double secondsLeft = 0.0;  ///< real seconds until it goes; ignored while `lasting`
        bool lasting = false;      ///< stays until cleared
    };

    /// Shows `text` under `id` (replacing what `id` showed) until Clear(id).
    void ShowLasting(const std::string& id, const std::string& text);
    /// Shows `text` under `id` for `seconds` of real time.
    void ShowFor(const std::string& id, const std::string& text, double seconds);
    void Clear(const std::string& id);
    bool IsShown(const std::string& id) const;

    /// Ages the timed notices by `realSeconds`; called once a frame by the overlay.
    void Tick(double realSeconds);

    const std::vector<Notice>& Current() const { return notices_; }
    /// Grows whenever the set of notices or a text changes.
    int Revision() const { return revision_; }

private:
    void Put(Notice notice);

    std::vector<Notice> notices_;
    int revision_ = 0;
};

}  // namespace engine
