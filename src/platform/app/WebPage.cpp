/*
 * Joins the game to the JavaScript functions on the page's Module object, with stubs for builds
 * outside the browser. Text from the page crosses in two steps: a length call, then a copy into a
 * buffer of that size. OpenSaveStore turns such text into values and gives them, with a channel
 * for writing batches back, to a BrowserStore. EndOfFrame reaches that same store through a weak
 * pointer and flushes it. The remaining calls pass small numbers or flags, and most of the page
 * functions behind them may be absent, in which case a default is used.
 */
#include "platform/app/WebPage.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/Screen.h"
#include "platform/store/BrowserStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

// clang-format off
EM_JS(int, trainsim_page_covered, (), {
  return (Module.pageCovered && Module.pageCovered()) ? 1 : 0;
});
// Returns -1 for no save, so that an empty text (length 0) stays distinct from none. The length is
// in UTF-8 bytes without the closing zero.
EM_JS(int, trainsim_saved_game_length, (), {
  var saved = Module.savedGame ? Module.savedGame() : null;
  return saved === null ? -1 : lengthBytesUTF8(saved);
});
// Asks the page for the text again without a null check, so call it only after the length came
// back as 0 or more. `size` must count the closing zero, or the last character is cut off.
EM_JS(void, trainsim_saved_game_copy, (char* out, int size), {
  stringToUTF8(Module.savedGame(), out, size);
});
EM_JS(int, trainsim_carried_game_length, (), {
  var carried = Module.carriedGame ? Module.carriedGame() : null;
  return carried === null ? -1 : lengthBytesUTF8(carried);
});
EM_JS(void, trainsim_carried_game_copy, (char* out, int size), {
  stringToUTF8(Module.carriedGame(), out, size);
});
EM_JS(int, trainsim_save_batch, (const char* json), {
  return Module.saveBatch(UTF8ToString(json));
});
EM_JS(int, trainsim_save_state, (int batch), {
  return Module.saveState(batch);
});
// The `| 0` drops fractions and turns a missing entry into 0: an inset of 47.6 becomes 47.
EM_JS(int, trainsim_safe_inset, (int side), {
  var insets = Module.safeInsets ? Module.safeInsets() : null;
  return insets ? insets[side] | 0 : 0;
});
EM_JS(int, trainsim_touch_screen, (), {
  return (Module.touchScreen && Module.touchScreen()) ? 1 : 0;
});
EM_JS(void, trainsim_set_audio_paused, (int paused), {
  if (Module.setAudioPaused) Module.setAudioPaused(paused !== 0);
});
// The comparison is also false for undefined and NaN, so these come out as 0 too.
EM_JS(double, trainsim_pinned_render_scale, (), {
  var scale = Module.pinnedRenderScale ? Module.pinnedRenderScale() : 0;
  return scale > 0 ? scale : 0;
});
EM_JS(int, trainsim_page_https, (), {
  return window.location.protocol === 'https:' ? 1 : 0;
});
// clang-format on
#endif

namespace engine::web_page {

#ifdef __EMSCRIPTEN__

namespace {

/// The page's IndexedDB, through web-start.js: a batch is a JSON array of
/// [key, value] pairs, written as one transaction.
class IndexedDbChannel final : public BrowserStore::Channel {
public:
    int Send(const BrowserStore::Values& values) override {
        nlohmann::json batch = nlohmann::json::array();
        for (const auto& [key, value] : values) {
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                batch.push_back({key, *number});
            } else {
                batch.push_back({key, std::get<std::string>(value)});
            }
        }
        // With the replace handler, bytes that are not valid UTF-8 become the replacement
        // character; by default dump would throw. The temporary string lives until the call
        // returns, and UTF8ToString has copied it by then.
        return trainsim_save_batch(batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    }
    State StateOf(int id) override {
        switch (trainsim_save_state(id)) {
            case 0: return State::Writing;
            case 1: return State::Written;
            // Any number other than 0 and 1 counts as a failed write.
            default: return State::Failed;
        }
    }
};

/// The text of length `length` (-1: none) that `copy` writes.
std::optional<std::string> PageText(int length, void (*copy)(char*, int)) {
    if (length < 0) return std::nullopt;
    // One byte more than the text, because stringToUTF8 also writes a closing zero. A length of 5
    // takes a buffer of 6, and the resize below cuts it back to 5.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    copy(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

/// A JSON text of [key, value] pairs as values. A value is a 32-bit integer or a
/// text; with `nearest`, a wider integer or a real reads as the nearest 32-bit
/// integer (as the desktop's store reads them), otherwise it is left out.
std::optional<BrowserStore::Values> ReadPairs(const std::string& text, bool nearest) {
    // Parsing without exceptions gives a discarded value for broken JSON. That is not an array, so
    // it returns nothing, while "[]" returns an empty set of values.
    const nlohmann::json entries = nlohmann::json::parse(text, nullptr, false);
    if (!entries.is_array()) return std::nullopt;
    BrowserStore::Values values;
    for (const nlohmann::json& entry : entries) {
        // A malformed pair is skipped without a log line and the rest are still read. If a key
        // comes twice, the later readable value wins.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) continue;
        const std::string key = entry[0].get<std::string>();
        const nlohmann::json& value = entry[1];
        // Must come before the integer test, which is true for unsigned numbers as well: one above
        // the int64 range would turn negative there. With `nearest`, 3000000000 becomes
        // 2147483647; without it, the key is left out.
        if (value.is_number_unsigned()) {
            const std::uint64_t number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                values[key] = static_cast<std::int32_t>(number);
            } else if (nearest) {
                values[key] = std::numeric_limits<std::int32_t>::max();
            } else {
                LogWarning("save store: ignoring the unreadable value of a key");
            }
        } else if (value.is_number_integer()) {
            const std::int64_t number = value.get<std::int64_t>();
            if (nearest || (number >= std::numeric_limits<std::int32_t>::min() &&
                            number <= std::numeric_limits<std::int32_t>::max())) {
                values[key] = SaturateToInt32(number);
            } else {
                LogWarning("save store: ignoring the unreadable value of a key");
            }
        } else if (value.is_number_float() && nearest) {
            // Without `nearest`, a real such as 1.5 falls through to the last branch and is left
            // out with a warning.
            values[key] = SaturatingToInt32(value.get<double>());
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            LogWarning("save store: ignoring the unreadable value of a key");
        }
    }
    return values;
}

/// What the page read from IndexedDB at the start; nothing when it could not.
std::optional<BrowserStore::Values> SavedGame() {
    const std::optional<std::string> text = PageText(trainsim_saved_game_length(), trainsim_saved_game_copy);
    // No save and an unreadable one both return nothing, but only the unreadable one is logged.
    if (!text) return std::nullopt;
    std::optional<BrowserStore::Values> values = ReadPairs(*text, false);
    if (!values) LogError("save store: the page handed over an unreadable save");
    return values;
}

/// What the page found of an earlier build's save (its SQLite store), when its
/// own save was empty.
BrowserStore::Values CarriedGame() {
    const std::optional<std::string> text = PageText(trainsim_carried_game_length(), trainsim_carried_game_copy);
    if (!text) return {};
    std::optional<BrowserStore::Values> values = ReadPairs(*text, true);
    if (!values) LogError("save store: the page handed over an unreadable earlier save");
    return values ? std::move(*values) : BrowserStore::Values{};
}

// Weak, so the caller of OpenSaveStore decides how long the store lives. Once it is released,
// EndOfFrame does nothing.
std::weak_ptr<BrowserStore> saveStore;

}  // namespace

bool InBrowser() { return true; }

std::shared_ptr<KeyValueStore> OpenSaveStore() {
    std::optional<BrowserStore::Values> saved = SavedGame();
    // The earlier save is asked for only when the page's own save was read and is empty. A failed
    // read does not bring it in. This test has to come before `saved` is moved from below.
    BrowserStore::Values carried = saved && saved->empty() ? CarriedGame() : BrowserStore::Values{};
    auto store = std::make_shared<BrowserStore>(std::make_unique<IndexedDbChannel>(), std::move(saved), std::move(carried));
    // A second call would replace the store that EndOfFrame flushes.
    saveStore = store;
    return store;
}

void EndOfFrame() {
    if (const std::shared_ptr<BrowserStore> store = saveStore.lock()) store->Flush();
}

bool PageCovered() { return trainsim_page_covered() != 0; }

void ReadScreen(Screen& screen) {
    // The numbers index the page's inset array: 0 left, 1 right, 2 top, 3 bottom.
    screen.safeArea.left = static_cast<float>(trainsim_safe_inset(0));
    screen.safeArea.right = static_cast<float>(trainsim_safe_inset(1));
    screen.safeArea.top = static_cast<float>(trainsim_safe_inset(2));
    screen.safeArea.bottom = static_cast<float>(trainsim_safe_inset(3));
    screen.touchScreen = trainsim_touch_screen() != 0;
}

void SetAudioPaused(bool paused) { trainsim_set_audio_paused(paused ? 1 : 0); }

float PinnedRenderScale() { return static_cast<float>(trainsim_pinned_render_scale()); }

// Any scheme other than https is reported as "http".
std::string PageScheme() { return trainsim_page_https() != 0 ? "https" : "http"; }

void FirstFrameShown() {
    emscripten_run_script("Module.firstFrameShown && Module.firstFrameShown()");
}

void RunEnded(int status) {
    // Builds a script such as "Module.runEnded && Module.runEnded(3)", which does nothing when the
    // page has no such function.
    const std::string call = "Module.runEnded && Module.runEnded(" + std::to_string(status) + ")";
    emscripten_run_script(call.c_str());
}

#else

bool InBrowser() { return false; }
std::shared_ptr<KeyValueStore> OpenSaveStore() { return nullptr; }
void EndOfFrame() {}
bool PageCovered() { return false; }
// Leaves the screen's fields as they were.
void ReadScreen(Screen&) {}
void SetAudioPaused(bool) {}
float PinnedRenderScale() { return 0.0f; }
std::string PageScheme() { return ""; }
void FirstFrameShown() {}
void RunEnded(int) {}

#endif

}  // namespace engine::web_page
