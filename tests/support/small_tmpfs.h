#pragma once

#include "support/temp_dir.h"

#include <QString>

#include <cstddef>

namespace orvanta::testing {

// A real file system of a few hundred kilobytes (tmpfs) mounted on a fresh folder, for what a
// full disk or a read-only folder does to the code above it; unmounted and removed at the end.
// Mounting needs the right to (root, as in CI): without it isMounted() is false and reason() says
// why, for GTEST_SKIP.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool isMounted() const { return mounted_; }
    QString reason() const { return reason_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    // Writes a filler file until not one more byte fits.
    void fillToTheLastByte();
    // Makes the whole file system read-only (EROFS for every writer, root included).
    void remountReadOnly();

private:
    TempDir folder_;
    bool mounted_ = false;
    QString reason_;
};

}  // namespace orvanta::testing
