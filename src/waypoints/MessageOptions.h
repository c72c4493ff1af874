#pragma once
// The messages one walker sends on arriving at one waypoint: seven parallel
// lists, entry i of all of them together being message slot i.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Operations.h"
#include "platform/core/Ref.h"

namespace game {

class MessageOptions {
public:
    /// Which argument goes with a slot's message.
    enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

    std::vector<std::string> message;  ///< operation to invoke on the walker's object; "" sends nothing
    std::vector<ValueType> type;
    std::vector<engine::Ref<engine::GameObject>> obj;
    std::vector<std::string> text;
    std::vector<float> num;
    std::vector<engine::Vec2> vect2;
    std::vector<engine::Vec3> vect3;

    /// Appends an empty slot: "", None, no object, no text, 0, (0, 0), (0, 0, 0).
    void AddSlot();
    /// Number of slots (the length of `message`).
    size_t SlotCount() const { return message.size(); }
    /// The argument of slot `i` by its type (missing list entries count as empty values).
    engine::OpArg Argument(size_t i) const;
};

}  // namespace game
