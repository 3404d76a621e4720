#include "core/files/fake_file_dialog_service.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>

namespace orvanta {
namespace {

// Resumes on a later turn of the loop, as a real dialog's answer would.
QCoro::Task<void> nextLoopTurn() {
    QTimer timer;
    timer.setSingleShot(true);
    // A zero-ms single-shot timer fires only once control is back in the event loop.
    timer.start(std::chrono::milliseconds(0));
    co_await timer;
}

template <typename T>
T takeFront(std::deque<T>& queue) {
    // An empty queue yields a default T, an empty optional, which callers read as a cancel.
    if (queue.empty()) return T{};
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

}  // namespace

QCoro::Task<std::optional<ChosenFile>> FakeFileDialogService::openAudioFile(OpenAudioFileRequest request) {
    openRequests_.push_back(std::move(request));
    // The reply is taken before the wait, so replies pair with calls in call order even when calls
    // overlap.
    std::optional<ChosenFile> reply = takeFront(openReplies_);
    co_await nextLoopTurn();
    co_return reply;
}

QCoro::Task<std::optional<QString>> FakeFileDialogService::saveFile(SaveFileRequest request) {
    saveRequests_.push_back(std::move(request));
    std::optional<QString> reply = takeFront(saveReplies_);
    co_await nextLoopTurn();
    co_return reply;
}

}  // namespace orvanta
