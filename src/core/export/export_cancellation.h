#pragma once

#include "core/async/cancellation_token.h"
#include "core/async/subscription.h"

#include <functional>
#include <map>
#include <memory>

namespace orvanta {

// A request to stop one export run, shared by the run and the stages it drives.
// cancel() and the callbacks belong to the UI loop; worker threads poll token() between blocks.
class ExportCancellation : public std::enable_shared_from_this<ExportCancellation> {
public:
    static std::shared_ptr<ExportCancellation> create() { return std::make_shared<ExportCancellation>(); }

    bool isCancelled() const noexcept { return source_.isCancelled(); }

    // What the resolver, the clip loaders, the decoder and the mix poll.
    CancellationToken token() const { return source_.token(); }

    // Marks the run cancelled and calls every registered callback once.
    void cancel();

    // Calls fn when the run is cancelled (at once when it already is). Dropping the
    // returned subscription unregisters fn.
    [[nodiscard]] Subscription onCancel(std::function<void()> fn);

private:
    CancellationSource source_;
    std::map<int, std::function<void()>> callbacks_;
    int nextId_ = 0;
};

// True when a token was given and it has been cancelled.
inline bool isCancelled(const std::shared_ptr<ExportCancellation>& token) {
    return token && token->isCancelled();
}

// The token of a run, or one that is never cancelled when there is none.
inline CancellationToken tokenOf(const std::shared_ptr<ExportCancellation>& cancellation) {
    return cancellation ? cancellation->token() : CancellationToken();
}

}  // namespace orvanta
