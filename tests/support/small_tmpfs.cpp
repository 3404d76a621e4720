/*
 * Gives tests a real, size-limited tmpfs mounted over a TempDir folder, so writes meet genuine
 * ENOSPC or EROFS. The constructor only tries the mount, and on failure stores the strerror text
 * in reason_. fillToTheLastByte and remountReadOnly assert mounted_, so they only work after a
 * successful mount. The destructor unmounts before the member folder_ is destroyed, so
 * QTemporaryDir removes a plain folder.
 */
#include "support/small_tmpfs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace orvanta::testing {

SmallTmpfs::SmallTmpfs(std::size_t bytes) {
    const QByteArray target = QFile::encodeName(folder_.path());
    // For bytes = 262144 the options read "size=262144,mode=0777"; mode=0777 opens the mount's
    // root folder to writers who are not root.
    const QByteArray options = "size=" + QByteArray::number(static_cast<qulonglong>(bytes)) + ",mode=0777";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) == 0) {
        mounted_ = true;
    } else {
        reason_ = QStringLiteral("cannot mount a small tmpfs for a real full or read-only file system (%1); "
                                 "run the tests as root")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

SmallTmpfs::~SmallTmpfs() {
    if (!mounted_) return;
    const QByteArray target = QFile::encodeName(folder_.path());
    // Detached if a file is still open, so the folder can go at once.
    if (::umount2(target.constData(), 0) != 0) ::umount2(target.constData(), MNT_DETACH);
}

void SmallTmpfs::fillToTheLastByte() {
    ASSERT_TRUE(mounted_);
    const QByteArray path = QFile::encodeName(filePath(QStringLiteral("filler")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // Large blocks first, then single bytes into what is left of the last page.
    const std::vector<char> block(64 * 1024, 'x');
    // When a 64 KiB write no longer fits, 4096-byte writes and then 1-byte writes fill what
    // remains; each loop ends at the first short or failed write.
    for (const std::size_t size : {block.size(), std::size_t{4096}, std::size_t{1}}) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    // Saved before close can change errno.
    const int error = errno;
    ::close(fd);
    EXPECT_EQ(error, ENOSPC) << std::strerror(error);
}

void SmallTmpfs::remountReadOnly() {
    ASSERT_TRUE(mounted_);
    const QByteArray target = QFile::encodeName(folder_.path());
    ASSERT_EQ(::mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
}

}  // namespace orvanta::testing
