#pragma once

#include <QString>

#include <filesystem>

namespace orvanta {

// The file-system path of a QString path, in the platform's own encoding.
std::filesystem::path toFilesystemPath(const QString& path);

// True only for a regular file (after following symbolic links): never a directory,
// FIFO, socket or device, so that stored paths can never make us read /dev/zero or
// block on a pipe. Never throws.
bool isRegularFile(const QString& path);

}  // namespace orvanta
