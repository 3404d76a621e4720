/*
 * Builds the file names an export run writes into its folder, and finds them again later. stem
 * cleans the title, stamp formats the local time, and outputPath joins them with the folder.
 * candidates lists the folder's regular files whose names match the same stem and stamp, with or
 * without a part suffix. That is the pattern outputPath produces. The functions share no state.
 */
#include "features/export/export_output_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace orvanta {

namespace {
bool keptInStem(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}
}  // namespace

QString ExportOutputFiles::stem(const QString& title) {
    QString kept;
    // The reservation is capped at four times the stem limit, so a very long title does not
    // reserve its whole length up front.
    kept.reserve(std::min<qsizetype>(title.size(), 4 * maxStemLength));
    for (const QChar c : title) {
        if (keptInStem(c)) {
            kept += c;
        } else if (c.isSpace()) {
            kept += QLatin1Char(' ');
        }
    }
    // Trimming before the cut keeps leading spaces from using up the limit. Trimming after it
    // drops a space the cut may leave at the end: "  ab cd" with a limit of 3 gives "ab " and then
    // "ab".
    return kept.trimmed().left(maxStemLength).trimmed();
}

QString ExportOutputFiles::stamp(const QDateTime& localTime) {
    return localTime.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
}

QString ExportOutputFiles::outputPath(const QString& folder, const QString& stem, const QString& stamp) {
    return folder + QLatin1Char('/') + stem + QLatin1Char('_') + stamp + QStringLiteral(".mp3");
}

QStringList ExportOutputFiles::candidates(const QString& folder, const QString& stem, const QString& stamp) {
    // The stem and stamp are escaped so each of their characters matches literally. The anchors
    // stop names such as "x_<stamp>.mp3.bak" from matching.
    const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(stem + QLatin1Char('_') + stamp) +
                                  QStringLiteral("(_part[0-9]{2,})?\\.mp3$"));
    QStringList paths;
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Each entry must be a regular file and not a symlink before its name is even tested.
        if (!entry.isFile() || entry.isSymLink() || !name.match(entry.fileName()).hasMatch()) continue;
        paths << folder + QLatin1Char('/') + entry.fileName();
    }
    // Sorting by path puts the unsuffixed file before its parts, since "." sorts before "_".
    // Two-digit part numbers then come in numeric order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

QString ExportOutputFiles::fileName(const QString& path) {
    // If neither separator occurs, both searches give -1, so the cut starts at 0 and the whole
    // path is returned.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

}  // namespace orvanta
