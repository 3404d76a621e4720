/*
 * Stores the list's status and error text, and emits statusChanged only when either of them
 * changed.
 */
#include "features/songs/watched_list_provider.h"

namespace orvanta {

void WatchedListProvider::setStatus(Status status, QString errorText) {
    if (status == status_ && errorText == errorText_) return;
    status_ = status;
    errorText_ = std::move(errorText);
    emit statusChanged();
}

}  // namespace orvanta
