#pragma once
// The game's way to end the program (the menu's "Quit the game?" answered yes).
// The app registers one in the engine's services and ends its main loop after
// the frame in which it was requested.

namespace engine {

class QuitRequest {
public:
    void Request() { requested_ = true; }
    bool Requested() const { return requested_; }

private:
    bool requested_ = false;
};

}  // namespace engine
