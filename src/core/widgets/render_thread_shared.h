#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace orvanta {

// What an item sets on its own thread and the scene graph reads in updatePaintNode() or paint(),
// which under the threaded render loop run on the render thread. Qt blocks the item's thread
// while the render thread syncs, but with locks of its own that the thread sanitizer cannot see;
// taking this lock on both sides gives it the same order. Never contended: the two sides never
// run at once.
template <typename T>
class RenderThreadShared {
public:
    template <typename... Args>
    explicit RenderThreadShared(Args&&... args) : value_(std::forward<Args>(args)...) {
        // The first values reach the render thread like every later change.
        const std::lock_guard publish(mutex_);
    }
    RenderThreadShared(const RenderThreadShared&) = delete;
    RenderThreadShared& operator=(const RenderThreadShared&) = delete;

    // Runs fn on the value under the lock and returns what it returns.
    template <typename Fn>
    decltype(auto) with(Fn&& fn) const {
        const std::lock_guard lock(mutex_);
        return std::forward<Fn>(fn)(std::as_const(value_));
    }
    template <typename Fn>
    decltype(auto) change(Fn&& fn) {
        const std::lock_guard lock(mutex_);
        return std::forward<Fn>(fn)(value_);
    }

    // A copy of the whole value, for one paint to work from.
    T snapshot() const {
        return with([](const T& value) { return value; });
    }
    template <typename V>
    V get(V T::*field) const {
        return with([field](const T& value) { return value.*field; });
    }
    // Stores v in the field unless equal(old, v); whether it stored it.
    template <typename V, typename Equal = std::equal_to<>>
    bool set(V T::*field, const V& v, Equal equal = {}) {
        return change([&](T& value) {
            if (equal(value.*field, v)) return false;
            value.*field = v;
            return true;
        });
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

}  // namespace orvanta
