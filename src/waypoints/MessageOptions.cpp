/*
 * Grows a slot's seven lists together and turns a slot's type into the matching argument, with an
 * empty value where a list is too short.
 */
#include "waypoints/MessageOptions.h"

namespace game {

namespace {
template <typename T>
T At(const std::vector<T>& list, size_t i) {
    return i < list.size() ? list[i] : T{};
}
}  // namespace

void MessageOptions::AddSlot() {
    message.emplace_back();
    type.push_back(ValueType::None);
    obj.emplace_back();
    text.emplace_back();
    num.push_back(0.0f);
    vect2.emplace_back(0.0f, 0.0f);
    vect3.emplace_back(0.0f, 0.0f, 0.0f);
}

engine::OpArg MessageOptions::Argument(size_t i) const {
    switch (At(type, i)) {
        case ValueType::None: return {};
        case ValueType::Object: return i < obj.size() ? obj[i].Get() : nullptr;
        case ValueType::Text: return At(text, i);
        case ValueType::Numeric: return At(num, i);
        case ValueType::Vector2: return i < vect2.size() ? vect2[i] : engine::Vec2(0.0f);
        case ValueType::Vector3: return i < vect3.size() ? vect3[i] : engine::Vec3(0.0f);
    }
    // Reached only for a type value outside the enum.
    return {};
}

}  // namespace game
