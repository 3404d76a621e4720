#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvanta {

// How an export run names its files inside its own folder, and which files of that folder it
// offers for saving. Stateless.
class ExportOutputFiles {
public:
    // Longest stem kept (file names are limited to 255 bytes; the stamp and part suffix follow it).
    static constexpr int maxStemLength = 100;

    // The title with every character removed that is not an ASCII letter or digit, "_", "-" or white
    // space; white space other than a space becomes a space; then trimmed and cut to maxStemLength.
    // "Intro/Outro: Take 2!" gives "IntroOutro Take 2".
    static QString stem(const QString& title);
    // Local time as yyyy-MM-ddTHH-mm-ss (ISO-8601 with "-" for ":", to the second).
    static QString stamp(const QDateTime& localTime);
    // "<folder>/<stem>_<stamp>.mp3".
    static QString outputPath(const QString& folder, const QString& stem, const QString& stamp);
    // The regular files directly in folder named "<stem>_<stamp>.mp3" or "<stem>_<stamp>_partNN.mp3"
    // (two digits or more), sorted by path. Anything else there is never offered.
    static QStringList candidates(const QString& folder, const QString& stem, const QString& stamp);
    // The text after the last "/" or "\".
    static QString fileName(const QString& path);
};

}  // namespace orvanta
