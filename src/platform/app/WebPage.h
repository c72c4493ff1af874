#pragma once
// What the app tells the web page it runs in (the browser build); on the
// desktop every call does nothing. The page's side is web-start.js.

#include <memory>

namespace engine {

class KeyValueStore;

namespace web_page {

/// True in the browser build.
bool InBrowser();

/// The save store as the game sees it: in the browser a wrapper that notes
/// each write, so that the profile folder is copied to the browser's
/// persistent storage once per frame that wrote; elsewhere `store` itself.
std::shared_ptr<KeyValueStore> PersistedStore(std::shared_ptr<KeyValueStore> store);

/// Called at the end of every frame: copies the profile folder to persistent
/// storage when the frame wrote to the store.
void EndOfFrame();

/// True while the page covers the game with its "turn your phone" card (a
/// phone held upright): the game treats it like going to the background.
bool PageCovered();

/// The first frame is on the screen: the page hides its loading card.
void FirstFrameShown();

/// The run has ended with `status` (script done, --seconds reached): the page
/// saves the profile and logs the status.
void RunEnded(int status);

}  // namespace web_page
}  // namespace engine
