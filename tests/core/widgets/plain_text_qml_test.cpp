// Every text element of the project's QML shows plain text: titles, names, errors and release
// notes never render markup or fetch images.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The body of the element whose opening brace ends at `open`, to its matching brace.
QString blockAt(const QString& source, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < source.size(); ++i) {
        if (source[i] == QLatin1Char('{')) ++depth;
        if (source[i] == QLatin1Char('}') && --depth == 0) return source.mid(open, i - open + 1);
    }
    return source.mid(open);
}

// Text, Label and the editable texts must state their format, and any stated format is plain.
QStringList offenders(const QString& file, const QString& source) {
    QStringList found;
    static const QRegularExpression element(QStringLiteral(R"((?<![\w.])(?:T\.)?(Text|Label|TextEdit|TextArea)\s*\{)"));
    for (auto it = element.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        const QString block = blockAt(source, match.capturedEnd() - 1);
        if (!block.contains(QRegularExpression(QStringLiteral(R"(textFormat:\s*(Text|TextEdit)\.PlainText)"))))
            found << QStringLiteral("%1: %2 without plain text").arg(file, match.captured(1));
    }
    static const QRegularExpression format(QStringLiteral(R"(textFormat:\s*([\w.]+))"));
    for (auto it = format.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(1).endsWith(QStringLiteral(".PlainText")))
            found << QStringLiteral("%1: textFormat %2").arg(file, match.captured(1));
    }
    return found;
}

TEST(ProjectQml, EveryTextElementShowsPlainText) {
    QStringList found;
    int files = 0;
    for (QDirIterator it(QStringLiteral(ORVANTA_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        found << offenders(file.fileName(), QString::fromUtf8(file.readAll()));
        ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(ProjectQml, TheCheckCatchesRichAndUnstatedText) {
    EXPECT_EQ(offenders("a.qml", "Item { Text { text: title } }").size(), 1);
    EXPECT_EQ(offenders("a.qml", "Item { Label { textFormat: Text.RichText; text: t } }").size(), 2);
    EXPECT_EQ(offenders("a.qml", "Item { T.Label { textFormat: Text.PlainText } OVText { text: t } }").size(), 0);
    EXPECT_EQ(offenders("a.qml", "Item { TextEdit { textFormat: TextEdit.MarkdownText } }").size(), 2);
}

}  // namespace
