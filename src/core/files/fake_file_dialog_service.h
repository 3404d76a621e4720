#pragma once

#include "core/files/file_dialog_service.h"

#include <deque>
#include <vector>

namespace orvanta {

// A scripted FileDialogService for tests: each call records its request and answers with the
// next queued reply (cancel when none is queued), on a later turn of the UI loop like a real
// dialog. Single-threaded: use it on the UI loop.
class FakeFileDialogService final : public FileDialogService {
public:
    void queueOpenReply(std::optional<ChosenFile> reply) { openReplies_.push_back(std::move(reply)); }
    void queueSaveReply(std::optional<QString> reply) { saveReplies_.push_back(std::move(reply)); }

    const std::vector<OpenAudioFileRequest>& openRequests() const { return openRequests_; }
    const std::vector<SaveFileRequest>& saveRequests() const { return saveRequests_; }

    QCoro::Task<std::optional<ChosenFile>> openAudioFile(OpenAudioFileRequest request) override;
    QCoro::Task<std::optional<QString>> saveFile(SaveFileRequest request) override;

private:
    std::deque<std::optional<ChosenFile>> openReplies_;
    std::deque<std::optional<QString>> saveReplies_;
    std::vector<OpenAudioFileRequest> openRequests_;
    std::vector<SaveFileRequest> saveRequests_;
};

}  // namespace orvanta
