#pragma once
// What a player's finger and eye meet on the screen now, measured in
// density-independent pixels: the controls a tap reaches, the cards (the
// outermost panels), every line of text and every drawn element, of the top
// layer only (what a full-screen shade or backdrop covers is left out), and the
// faults of that picture against the touch rules:
//   - every control at least 48 dp each way, inside the screen's safe area,
//     none over another;
//   - no two cards over each other, nor a card over a control, nor a card cut
//     by the screen's edge;
//   - every text drawn at least 14 pt (its ascent-to-descent height in dp; a
//     point is a dp, as on a phone), inside its own box and over no control
//     but its own.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace test_support {

struct ScreenAudit {
    struct Box {
        std::string name;
        engine::UiRect rect;  ///< screen pixels, origin bottom-left
        const engine::GameObject* object = nullptr;
    };
    struct Line {
        std::string name;
        std::string text;
        float points = 0.0f;   ///< drawn height in dp
        bool fits = true;      ///< every glyph inside the text's own box
        engine::UiRect rect;   ///< the text's box on screen
        const engine::GameObject* object = nullptr;
        engine::UiRect ink;    ///< the glyphs' bounds on screen (the box without a font)
    };
    std::vector<Box> controls;  ///< a tap at the centre reaches each
    std::vector<Box> cards;     ///< read-outs, pop-up cards, pictures: their panels' bounds
    std::vector<Box> drawn;     ///< every element that draws something
    std::vector<Line> texts;
    float pixelsPerDp = 1.0f;
    engine::UiRect screen;
    engine::UiRect safe;
};

inline bool Overlap(const engine::UiRect& a, const engine::UiRect& b, float by = 0.5f) {
    return a.min.x + by < b.max.x && b.min.x + by < a.max.x && a.min.y + by < b.max.y && b.min.y + by < a.max.y;
}

inline std::string Describe(const engine::UiRect& r) {
    std::ostringstream s;
    s << "(" << std::lround(r.min.x) << "," << std::lround(r.min.y) << ")-(" << std::lround(r.max.x) << ","
      << std::lround(r.max.y) << ")";
    return s.str();
}

/// Measures the screen as the engine lays it out now (call after a frame).
inline ScreenAudit AuditScreen(engine::Engine& engine) {
    ScreenAudit audit;
    engine::UiSystem* ui = engine::UiSystem::Of(engine);
    const engine::Screen* device = engine.GetServices().Get<engine::Screen>();
    if (ui == nullptr || device == nullptr) return audit;
    audit.pixelsPerDp = device->PixelsPerDp();
    audit.screen = engine::UiRect{engine::Vec2(0.0f), engine::Vec2(static_cast<float>(device->width),
                                                                   static_cast<float>(device->height))};
    const std::vector<engine::UiSystem::Element> elements = ui->Elements(engine);
    audit.safe = audit.screen;
    for (const engine::UiSystem::Element& e : elements) {
        if (const auto* canvas = e.object->GetComponent<engine::Canvas>(); canvas != nullptr && e.depth == 0) {
            audit.safe = canvas->SafeArea();
            break;
        }
    }
    // What fills the safe area is laid over the whole screen (a shade, a group, a drag area).
    const float screenArea = audit.safe.Width() * audit.safe.Height();

    // A card is the outermost element under the full-screen groups that holds
    // drawn panels: a read-out, a pop-up's card, a picture made of parts (a
    // padlock); its rectangle holds all its panels.
    std::vector<const engine::UiSystem::Element*> branch;  // the element's ancestors, by depth
    std::vector<const engine::GameObject*> cardRoots;
    for (const engine::UiSystem::Element& e : elements) {
        branch.resize(static_cast<size_t>(e.depth));
        branch.push_back(&e);
        const engine::UiRect rect = e.space.ScreenBounds();
        const auto full = [screenArea](const engine::UiRect& r) { return r.Width() * r.Height() >= 0.98f * screenArea; };
        const engine::UiSystem::Element* root = &e;
        for (size_t d = 1; d < branch.size(); ++d) {
            if (!full(branch[d]->space.ScreenBounds())) {
                root = branch[d];
                break;
            }
        }
        for (const engine::Graphic* g : e.object->GetComponents<engine::Graphic>()) {
            if (!g->Enabled() || g->EffectiveColour(e.alpha).a <= 0.01f || rect.Width() < 0.5f || rect.Height() < 0.5f) continue;
            if (const auto* t = dynamic_cast<const engine::Text*>(g); t != nullptr && t->GetText().empty()) continue;
            if (g->RaycastTarget() && e.blocksRaycasts && full(rect)) {
                // A shade or a backdrop: everything before it lies under it.
                audit.controls.clear();
                audit.cards.clear();
                audit.drawn.clear();
                audit.texts.clear();
                cardRoots.clear();
                continue;
            }
            audit.drawn.push_back({e.object->Name(), rect, e.object});
            if (const auto* t = dynamic_cast<const engine::Text*>(g)) {
                const float pixelsPerUnit = std::sqrt(std::abs(glm::determinant(e.space.toScreen)));
                const engine::Font* font = ui->Fonts().Get(t->Style(), t->FontSize() * pixelsPerUnit);
                ScreenAudit::Line line{e.object->Name(), t->GetText(), 0.0f, true, rect, e.object, rect};
                if (font != nullptr) {
                    line.points = t->DrawnSize(*font, e.space.rect.Width()) * pixelsPerUnit / audit.pixelsPerDp;
                    // A glyph may reach a tenth of the size past the box (accents, the shadow).
                    const float slack = 0.1f * t->FontSize();
                    bool first = true;
                    for (const engine::Text::PlacedGlyph& glyph : t->LayOut(*font, e.space.rect)) {
                        const engine::UiSpace box{e.space.toScreen, glyph.box, glyph.box};
                        const engine::UiRect on = box.ScreenBounds();
                        line.ink = first ? on : engine::UiRect{glm::min(line.ink.min, on.min), glm::max(line.ink.max, on.max)};
                        first = false;
                        if (glyph.box.min.x < e.space.rect.min.x - slack || glyph.box.max.x > e.space.rect.max.x + slack ||
                            glyph.box.min.y < e.space.rect.min.y - slack || glyph.box.max.y > e.space.rect.max.y + slack) {
                            line.fits = false;
                        }
                    }
                } else {
                    line.points = t->FontSize() * pixelsPerUnit / audit.pixelsPerDp;
                }
                audit.texts.push_back(line);
            } else if (const auto* image = dynamic_cast<const engine::Image*>(g);
                       image != nullptr && image->Type() == engine::ImageType::Sliced && e.control == nullptr &&
                       rect.Width() < audit.screen.Width() && rect.Height() < audit.screen.Height()) {
                // (A panel across the whole screen is a band the others stand on, as the cab's desk.)
                const auto at = std::find(cardRoots.begin(), cardRoots.end(), root->object);
                if (at == cardRoots.end()) {
                    cardRoots.push_back(root->object);
                    audit.cards.push_back({root->object->Name(), rect, root->object});
                } else {
                    engine::UiRect& r = audit.cards[static_cast<size_t>(at - cardRoots.begin())].rect;
                    r = engine::UiRect{glm::min(r.min, rect.min), glm::max(r.max, rect.max)};
                }
            }
        }
        // A control over the whole screen is the ground the others stand on (a drag area), not a control of its own.
        if (engine::Selectable* control = e.object->GetComponent<engine::Selectable>();
            control != nullptr && control->IsInteractableInHierarchy() && e.alpha > 0.0f &&
            rect.Width() * rect.Height() < 0.98f * screenArea) {
            const engine::UiSystem::Hit hit = ui->HitTest(engine, rect.Center());
            if (hit.selectable == control) audit.controls.push_back({e.object->Name(), rect, e.object});
        }
    }
    return audit;
}

/// The touch rules' faults on the audited screen, one readable line each.
inline std::vector<std::string> TouchFaults(const ScreenAudit& a) {
    std::vector<std::string> faults;
    const auto dp = [&a](float pixels) { return pixels / a.pixelsPerDp; };
    const engine::UiRect safe{a.safe.min - engine::Vec2(0.5f), a.safe.max + engine::Vec2(0.5f)};
    for (size_t i = 0; i < a.controls.size(); ++i) {
        const ScreenAudit::Box& c = a.controls[i];
        if (dp(c.rect.Width()) < 48.0f - 1e-3f || dp(c.rect.Height()) < 48.0f - 1e-3f) {
            faults.push_back("control " + c.name + " is " + std::to_string(std::lround(dp(c.rect.Width()))) + "x" +
                             std::to_string(std::lround(dp(c.rect.Height()))) + " dp");
        }
        if (!safe.Contains(c.rect.min) || !safe.Contains(c.rect.max)) {
            faults.push_back("control " + c.name + " " + Describe(c.rect) + " leaves the safe area " + Describe(a.safe));
        }
        for (size_t j = i + 1; j < a.controls.size(); ++j) {
            if (Overlap(c.rect, a.controls[j].rect)) faults.push_back("controls " + c.name + " and " + a.controls[j].name + " overlap");
        }
    }
    const engine::UiRect screen{a.screen.min - engine::Vec2(0.5f), a.screen.max + engine::Vec2(0.5f)};
    for (size_t i = 0; i < a.cards.size(); ++i) {
        const ScreenAudit::Box& card = a.cards[i];
        const auto holds = [&card](const auto& items) {
            for (const auto& item : items) {
                if (item.object->GetTransform().IsChildOf(card.object->GetTransform())) return true;
            }
            return false;
        };
        // (A picture may slide in from the side; a card with writing or controls on it is whole.)
        if ((holds(a.texts) || holds(a.controls)) && (!screen.Contains(card.rect.min) || !screen.Contains(card.rect.max))) {
            faults.push_back("card " + card.name + " " + Describe(card.rect) + " is cut by the screen's edge");
        }
        for (size_t j = i + 1; j < a.cards.size(); ++j) {
            if (Overlap(card.rect, a.cards[j].rect)) {
                faults.push_back("cards " + card.name + " " + Describe(card.rect) + " and " + a.cards[j].name + " " +
                                 Describe(a.cards[j].rect) + " overlap");
            }
        }
    }
    for (const ScreenAudit::Box& card : a.cards) {
        for (const ScreenAudit::Box& c : a.controls) {
            // The controls on a card lie on it.
            if (c.object->GetTransform().IsChildOf(card.object->GetTransform())) continue;
            if (Overlap(card.rect, c.rect)) {
                faults.push_back("card " + card.name + " " + Describe(card.rect) + " and control " + c.name + " " +
                                 Describe(c.rect) + " overlap");
            }
        }
    }
    for (const ScreenAudit::Line& t : a.texts) {
        for (const ScreenAudit::Box& c : a.controls) {
            // A control's own caption lies on it; another text over it hides it.
            if (t.object->GetTransform().IsChildOf(c.object->GetTransform())) continue;
            if (Overlap(t.ink, c.rect, 2.0f)) {
                faults.push_back("text " + t.name + " \"" + t.text + "\" " + Describe(t.ink) + " lies over control " + c.name);
            }
        }
        if (t.points < 14.0f - 1e-3f) {
            faults.push_back("text " + t.name + " \"" + t.text + "\" is " + std::to_string(t.points).substr(0, 4) + " pt");
        }
        if (!t.fits) faults.push_back("text " + t.name + " \"" + t.text + "\" spills out of its box " + Describe(t.rect));
    }
    return faults;
}

/// The drawn elements that stand in `clear` (screen pixels).
inline std::vector<std::string> DrawnIn(const ScreenAudit& a, const engine::UiRect& clear) {
    std::vector<std::string> names;
    for (const ScreenAudit::Box& d : a.drawn) {
        if (Overlap(d.rect, clear)) names.push_back(d.name + " " + Describe(d.rect));
    }
    return names;
}

}  // namespace test_support
