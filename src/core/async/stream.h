#pragma once

#include "core/async/subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

template <typename T>
struct StreamListener {
    std::function<void(const T&)> onValue;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onDone;
};

// A source of values. What subscribing does is up to whoever made the stream:
// a watch query starts a query per listener, a controller's stream joins its listeners.
// Every callback runs on the thread that owns the source (the UI loop for all of ours).
template <typename T>
class Stream {
public:
    using SubscribeFn = std::function<Subscription(StreamListener<T>)>;

    Stream() = default;
    explicit Stream(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    Subscription subscribe(StreamListener<T> listener) const {
        if (!subscribe_) {
            if (listener.onDone) listener.onDone();
            return {};
        }
        return subscribe_(std::move(listener));
    }

    Subscription subscribe(std::function<void(const T&)> onValue, std::function<void(std::exception_ptr)> onError = {},
                           std::function<void()> onDone = {}) const {
        return subscribe(StreamListener<T>{std::move(onValue), std::move(onError), std::move(onDone)});
    }

private:
    SubscribeFn subscribe_;
};

// The emitting side of a multi-listener stream. A listener that cancels while a value is
// being delivered gets no further callback; values added after close() are ignored.
template <typename T>
class StreamController {
public:
    StreamController() : state_(std::make_shared<State>()) {}

    Stream<T> stream() const {
        std::weak_ptr<State> weak = state_;
        return Stream<T>([weak](StreamListener<T> listener) -> Subscription {
            auto state = weak.lock();
            if (!state || state->closed) {
                if (listener.onDone) listener.onDone();
                return {};
            }
            auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
            state->entries.push_back(entry);
            if (state->onListen && state->entries.size() == 1) state->onListen();
            std::weak_ptr<Entry> weakEntry = entry;
            return Subscription([weak, weakEntry] {
                auto entry = weakEntry.lock();
                if (!entry) return;
                entry->active = false;
                if (auto state = weak.lock()) state->remove(entry);
            });
        });
    }

    void add(const T& value) {
        for (const auto& entry : snapshot())
            if (entry->active && entry->listener.onValue) entry->listener.onValue(value);
    }

    void addError(std::exception_ptr error) {
        for (const auto& entry : snapshot())
            if (entry->active && entry->listener.onError) entry->listener.onError(error);
    }

    void close() {
        if (state_->closed) return;
        state_->closed = true;
        auto entries = std::exchange(state_->entries, {});
        for (const auto& entry : entries) {
            if (!entry->active) continue;
            entry->active = false;
            if (entry->listener.onDone) entry->listener.onDone();
        }
    }

    bool isClosed() const { return state_->closed; }
    bool hasListener() const { return !state_->entries.empty(); }
    std::size_t listenerCount() const { return state_->entries.size(); }

    // Called when the first listener arrives.
    void setOnListen(std::function<void()> onListen) { state_->onListen = std::move(onListen); }

private:
    struct Entry {
        StreamListener<T> listener;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool closed = false;
        std::function<void()> onListen;
        void remove(const std::shared_ptr<Entry>& entry) {
            std::erase(entries, entry);
        }
    };

    std::vector<std::shared_ptr<Entry>> snapshot() const { return state_->entries; }

    std::shared_ptr<State> state_;
};

}  // namespace orvanta
