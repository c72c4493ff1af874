#pragma once
// What the app and the web page it runs in tell each other (the browser build);
// on the desktop every call does nothing. The page's side is web-start.js.

#include <memory>
#include <string>

namespace engine {

class KeyValueStore;
struct Screen;

namespace web_page {

/// True in the browser build.
bool InBrowser();

/// The save store of the page: what the browser's IndexedDB held at the start,
/// written back in batches at the end of each frame. Null outside a browser.
std::shared_ptr<KeyValueStore> OpenSaveStore();

/// Called at the end of every frame: sends the frame's writes to the browser.
void EndOfFrame();

/// True while the page covers the game with its "turn your phone" card (a
/// phone held upright): the game treats it like going to the background.
bool PageCovered();

/// Brings the screen's safe area (the edges that notches and rounded corners
/// cover) and whether it is a touch screen up to date from the page.
void ReadScreen(Screen& screen);

/// The game went away (hidden, covered) or came back: the page suspends or
/// resumes its sound.
void SetAudioPaused(bool paused);

/// The render scale the page's query pins (`render_scale=0.5` to `1`, for
/// measuring), or 0 when the game picks it.
float PinnedRenderScale();

/// "https" or "http": the scheme the page was loaded with ("" outside a browser).
std::string PageScheme();

/// The first frame is on the screen: the page hides its loading card.
void FirstFrameShown();

/// The run has ended with `status` (script done, --seconds reached): the page
/// logs the status.
void RunEnded(int status);

}  // namespace web_page
}  // namespace engine
