#pragma once
// Named operations: a per-type table that lets the scene data and game code call
// an operation by name on whatever components of an object offer it
// (GameObject::SendMessage), with no argument or one argument.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Math.h"

namespace engine {

class Component;
class GameObject;

/// The argument of a named operation: none, an object reference, a text, a number,
/// a 2-vector or a 3-vector.
using OpArg = std::variant<std::monostate, GameObject*, std::string, float, Vec2, Vec3>;

class OperationTable {
public:
    using Invoker = std::function<void(Component&, const OpArg&)>;

    template <typename T>
    class Builder;
    /// Starts the table of component type T: OperationTable::For<T>().Add("Name", &T::Name)...
    template <typename T>
    static Builder<T> For();

    bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

    /// Calls `name` on `target`. An operation that takes no argument is called
    /// whatever is passed; one that takes an argument of another type is not
    /// called (logged). Returns false when the table has no such operation or
    /// the argument did not fit.
    bool Invoke(Component& target, std::string_view name, const OpArg& arg) const;

private:
    static constexpr int kNone = 0;
    struct Entry {
        int argIndex;
        Invoker invoker;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

/// Builds the table of component type T.
template <typename T>
class OperationTable::Builder {
public:
    Builder& Add(std::string name, void (T::*fn)()) {
        return Put(std::move(name), kNone, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    Builder& Add(std::string name, void (T::*fn)(GameObject*)) { return AddArg<GameObject*>(std::move(name), fn); }
    Builder& Add(std::string name, void (T::*fn)(const std::string&)) {
        return AddArg<std::string>(std::move(name), fn);
    }
    Builder& Add(std::string name, void (T::*fn)(float)) { return AddArg<float>(std::move(name), fn); }
    Builder& Add(std::string name, void (T::*fn)(Vec2)) { return AddArg<Vec2>(std::move(name), fn); }
    Builder& Add(std::string name, void (T::*fn)(Vec3)) { return AddArg<Vec3>(std::move(name), fn); }
    /// Inherits the entries of a base type's table (entries added here win).
    Builder& Inherit(const OperationTable* base) {
        if (base != nullptr) {
            for (const auto& [name, entry] : base->entries_) table_.entries_.emplace(name, entry);
        }
        return *this;
    }
    operator OperationTable() && { return std::move(table_); }  // NOLINT(google-explicit-constructor)
    OperationTable Build() && { return std::move(table_); }

private:
    template <typename A, typename Fn>
    Builder& AddArg(std::string name, Fn fn) {
        return Put(std::move(name), static_cast<int>(OpArg(A{}).index()), [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(std::get<A>(a));
        });
    }
    Builder& Put(std::string name, int argIndex, Invoker invoker) {
        table_.entries_.insert_or_assign(std::move(name), Entry{argIndex, std::move(invoker)});
        return *this;
    }
    OperationTable table_;
};


template <typename T>
OperationTable::Builder<T> OperationTable::For() {
    return Builder<T>();
}

}  // namespace engine
