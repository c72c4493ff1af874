#pragma once
// The automation commands that act like a finger or a key, or look at what is
// on screen:
//
//   tap NAME                press NAME              release NAME
//   slide NAME VALUE        toggle NAME on|off      key back (or another key name)
//   swipe X1 Y1 X2 Y2 S     screenshot FILE
//   wait-active NAME [T]    wait-inactive NAME [T]
//   expect-active NAME      expect-inactive NAME    expect-text NAME TEXT
//
// NAME is a scene-object name (the first active match). tap, press, release,
// slide and toggle inject touches at the control's place on screen, spread over
// frames, through the input system exactly as a finger would; they fail with
// the reason when the control is missing, inactive, not interactable, off
// screen, transparent or covered by another widget, or when the touch did not
// reach it. `tap` also reaches scene objects (through the scene projector and
// picker of the input system). `press` holds the finger down until `release`;
// a `slide` of a pressed lever drags it without letting go. Swipe coordinates
// are screen pixels from the bottom-left corner; S is in unscaled seconds.

#include <functional>
#include <string>

namespace engine {

class InputSystem;
class ScriptRunner;

/// Writes a PNG of the current frame; returns false when it could not. Empty
/// when the run has no renderer (headless): `screenshot` then fails with a reason.
using ScreenshotFunction = std::function<bool(const std::string& pngPath)>;

void RegisterInputCommands(ScriptRunner& runner, InputSystem& input, ScreenshotFunction screenshot);

}  // namespace engine
