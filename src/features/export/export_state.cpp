/*
 * Turns the state variant into flat accessors for QML. Each one returns its field when the state
 * is the matching kind, and 0 or empty otherwise, so a view can bind to all of them at once.
 */
#include "features/export/export_state.h"

namespace orvanta {

double ExportState::progress() const {
    const auto* running = as<ExportRunning>();
    return running ? running->progress : 0.0;
}

QStringList ExportState::filePaths() const {
    const auto* complete = as<ExportComplete>();
    return complete ? complete->filePaths : QStringList{};
}

QStringList ExportState::warnings() const {
    const auto* complete = as<ExportComplete>();
    return complete ? complete->warnings : QStringList{};
}

QString ExportState::message() const {
    const auto* failed = as<ExportFailed>();
    return failed ? failed->message : QString{};
}

}  // namespace orvanta
