#pragma once
// The services object: one place where the engine's services (store, HTTP,
// browser, clock, ads, analytics, ...) are found by their interface type. The app
// fills it with the real implementations; tests put in null or scripted ones.

#include <map>
#include <memory>
#include <typeindex>

namespace engine {

class Services {
public:
    /// Registers (or replaces) the implementation of service interface T.
    template <typename T>
    void Set(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
    }

    /// The implementation of T, or null when none is registered.
    template <typename T>
    T* Get() const {
        const auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    template <typename T>
    void Remove() {
        services_.erase(std::type_index(typeid(T)));
    }

    void Clear() { services_.clear(); }

private:
    std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
