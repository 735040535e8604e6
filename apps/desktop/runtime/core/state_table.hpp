#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace orvanne::runtime {

/// The managed state of an application, one value per type.
class StateTable {
public:
    /// Registers a value; false when the type already has one (the first stays).
    template <typename T>
    bool manage(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        return values_.emplace(std::type_index(typeid(T)), std::move(value)).second;
    }

    /// The value registered for the type, or null.
    template <typename T>
    std::shared_ptr<T> get() const {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(std::type_index(typeid(T)));
        return found == values_.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }

private:
    mutable std::mutex mutex_;  // guards values_
    std::map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace orvanne::runtime
