#pragma once
// The selected locomotive's card: its name and the figures of its physics
// tuning, shown again whenever the garage's selection changes; its price while
// it is still to be bought.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}

namespace game {

class GarageCard : public engine::Component {
public:
    /// What the card says of one locomotive: its name and its two figures' lines.
    struct Entry {
        std::string name;
        std::string topSpeed;
        std::string pulling;
    };
    /// One entry per locomotive, garage order; set by the garage's builder.
    std::vector<Entry> locomotives;
    engine::Ref<engine::Text> trainName;
    engine::Ref<engine::Text> topSpeed;
    engine::Ref<engine::Text> pulling;
    /// Shown while the selected locomotive is not owned yet; `owned` while it is.
    engine::Ref<engine::GameObject> priceRow;
    engine::Ref<engine::Text> owned;

    void Start() override { Show(); }
    void Update() override;

private:
    void Show();
    int shown_ = -1;
};

}  // namespace game
