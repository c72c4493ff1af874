/*
 * Looks up an operation by name and calls it if the argument's kind fits.
 */
#include "platform/core/Operations.h"

#include "platform/core/Log.h"

namespace engine {

bool OperationTable::Invoke(Component& target, std::string_view name, const OpArg& arg) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    const Entry& e = it->second;
    // Kinds compare by variant index: a float entry has index 3, so text, index 2, is refused.
    if (e.argIndex != kNone && static_cast<int>(arg.index()) != e.argIndex) {
        LogError("operation '" + std::string(name) + "' called with an argument of the wrong kind");
        return false;
    }
    e.invoker(target, arg);
    return true;
}

}  // namespace engine
