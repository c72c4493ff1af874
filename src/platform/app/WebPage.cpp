#include "platform/app/WebPage.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteNotingStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, trainsim_page_covered, (), {
  return (Module.pageCovered && Module.pageCovered()) ? 1 : 0;
});
// clang-format on
#endif

namespace engine::web_page {

namespace {

bool profileChanged = false;

}  // namespace

#ifdef __EMSCRIPTEN__

bool InBrowser() { return true; }

std::shared_ptr<KeyValueStore> PersistedStore(std::shared_ptr<KeyValueStore> store) {
    return std::make_shared<WriteNotingStore>(std::move(store), [] { profileChanged = true; });
}

void EndOfFrame() {
    if (!profileChanged) return;
    profileChanged = false;
    emscripten_run_script("Module.syncProfile && Module.syncProfile()");
}

bool PageCovered() { return trainsim_page_covered() != 0; }

void FirstFrameShown() {
    emscripten_run_script("Module.firstFrameShown && Module.firstFrameShown()");
}

void RunEnded(int status) {
    const std::string call = "Module.runEnded && Module.runEnded(" + std::to_string(status) + ")";
    emscripten_run_script(call.c_str());
}

#else

bool InBrowser() { return false; }
std::shared_ptr<KeyValueStore> PersistedStore(std::shared_ptr<KeyValueStore> store) { return store; }
void EndOfFrame() { (void)profileChanged; }
bool PageCovered() { return false; }
void FirstFrameShown() {}
void RunEnded(int) {}

#endif

}  // namespace engine::web_page
