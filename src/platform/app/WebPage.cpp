/*
 * Links the game loop to the web page through hooks on the page's Module object; built without
 * Emscripten, the same functions do nothing or hand back their argument. In the browser, writes
 * made through the wrapper from PersistedStore raise one shared flag, and EndOfFrame turns that
 * flag into a single sync request. A write made straight to the inner store raises no flag, so the
 * game has to keep using the returned wrapper.
 */
#include "platform/app/WebPage.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"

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

/// Forwards to the real store and remembers that a write happened.
class WriteNotingStore final : public KeyValueStore {
public:
    explicit WriteNotingStore(std::shared_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {}

    std::int32_t GetInt(const std::string& key) const override { return inner_->GetInt(key); }
    std::string GetString(const std::string& key) const override { return inner_->GetString(key); }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void SetInt(const std::string& key, std::int32_t value) override {
        inner_->SetInt(key, value);
        // Raised only after the inner write returns, so a write that throws asks for no sync by
        // itself.
        profileChanged = true;
    }
    void SetString(const std::string& key, const std::string& value) override {
        inner_->SetString(key, value);
        profileChanged = true;
    }
    std::vector<std::pair<std::string, std::string>> Entries() const override { return inner_->Entries(); }

private:
    std::shared_ptr<KeyValueStore> inner_;
};

}  // namespace

#ifdef __EMSCRIPTEN__

bool InBrowser() { return true; }

std::shared_ptr<KeyValueStore> PersistedStore(std::shared_ptr<KeyValueStore> store) {
    return std::make_shared<WriteNotingStore>(std::move(store));
}

void EndOfFrame() {
    if (!profileChanged) return;
    // Cleared before the request, so ten writes in one frame cause one sync and a following frame
    // without writes causes none.
    profileChanged = false;
    // The && guard makes this a no-op on a page that doesn't define the hook.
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
