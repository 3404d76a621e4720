#pragma once

#include "core/errors/orvanta_error.h"

#include <atomic>
#include <memory>

namespace orvanta {

// Thrown by work that stops because its token was cancelled. Whoever cancelled knows why and
// delivers no error of its own for it.
class CancelledError : public StateError {
public:
    CancelledError() : StateError(QStringLiteral("The operation was cancelled.")) {}
};

// A stop request that long work polls between blocks, from any thread. A default token is
// never cancelled. A token made from a source with a parent reads as cancelled when either is.
class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const noexcept {
        for (const Node* node = node_.get(); node; node = node->parent.get())
            if (node->cancelled.load(std::memory_order_acquire)) return true;
        return false;
    }

    void throwIfCancelled() const {
        if (isCancelled()) throw CancelledError();
    }

private:
    friend class CancellationSource;
    struct Node {
        std::atomic<bool> cancelled{false};
        std::shared_ptr<const Node> parent;
    };
    explicit CancellationToken(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    std::shared_ptr<const Node> node_;
};

// Owns the flag behind its tokens; cancel() may be called from any thread, more than once.
class CancellationSource {
public:
    explicit CancellationSource(const CancellationToken& parent = {}) : node_(std::make_shared<Node>()) {
        node_->parent = parent.node_;
    }

    CancellationToken token() const { return CancellationToken(node_); }
    void cancel() noexcept { node_->cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const noexcept { return token().isCancelled(); }

private:
    using Node = CancellationToken::Node;
    std::shared_ptr<Node> node_;
};

}  // namespace orvanta
