#pragma once
// What a widget needs while it emits its quads.

#include "platform/render/UiDrawList.h"

namespace engine {

class FontLibrary;

struct UiDrawContext {
    UiDrawList& list;
    FontLibrary& fonts;
};

}  // namespace engine
