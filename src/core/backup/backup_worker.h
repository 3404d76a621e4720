#pragma once

#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace orvanta {

// Runs fn on Qt's thread pool, so encoding or decoding a large backup never stalls the UI loop;
// its own error (not a wrapper) reaches whoever awaits the future.
template <typename Fn>
auto runOffUiLoop(Fn fn) -> QFuture<std::invoke_result_t<Fn&>> {
    using Result = std::invoke_result_t<Fn&>;
    return QtConcurrent::run([fn = std::move(fn)](QPromise<Result>& promise) mutable {
        try {
            promise.addResult(fn());
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace orvanta
