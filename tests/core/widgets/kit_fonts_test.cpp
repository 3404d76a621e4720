/*
 * Checks the embedded font kit: every file from kitFontFiles loads, QFont weight matching resolves
 * each text face to its own file, every glyph in the QML Icons singleton exists in the embedded
 * icon font, and each face has exactly one licence text in the source tree. The font-matching
 * tests call loadKitFonts first and require it to succeed. All of them run under the
 * QGuiApplication that main creates.
 */
#include "core/widgets/kit_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Links the statically built widgets plugin so the Orvanta.Widgets import in the icon test
// resolves.
Q_IMPORT_QML_PLUGIN(Orvanta_WidgetsPlugin)

namespace orvanta {
namespace {

QByteArray headTable(const QRawFont& font) { return font.fontTable("head"); }

TEST(KitFonts, EveryEmbeddedFileLoads) {
    ASSERT_TRUE(loadKitFonts());
    for (const QString& file : kitFontFiles()) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(QRawFont(file, 16).isValid());
    }
}

TEST(KitFonts, EachWeightOfTheTextFacesPicksItsOwnFile) {
    ASSERT_TRUE(loadKitFonts());
    struct Case { const char* family; int weight; const char* file; };
    for (auto [family, weight, file] : std::vector<Case>{{"Outfit", 400, "Outfit-Regular"}, {"Outfit", 500, "Outfit-Medium"},
                                                         {"Outfit", 600, "Outfit-SemiBold"}, {"Outfit", 700, "Outfit-Bold"},
                                                         {"JetBrains Mono", 500, "JetBrainsMono-Medium"},
                                                         {"JetBrains Mono", 600, "JetBrainsMono-SemiBold"},
                                                         {"JetBrains Mono", 700, "JetBrainsMono-Bold"}}) {
        SCOPED_TRACE(testing::Message() << family << " " << weight);
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(16);
        font.setWeight(static_cast<QFont::Weight>(weight));
        const QRawFont resolved = QRawFont::fromFont(font);
        EXPECT_EQ(resolved.familyName(), QString::fromLatin1(family));
        // The 'head' table carries each file's own checksum, so equal tables mean the same file.
        EXPECT_EQ(headTable(resolved), headTable(QRawFont(QStringLiteral(":/orvanta/fonts/%1.ttf").arg(file), 16)));
    }
}

TEST(KitFonts, EveryIconCodepointIsInTheEmbeddedIconFont) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvanta.Widgets\nQtObject { property var icons: Icons }", QUrl());
    std::unique_ptr<QObject> holder(component.create());
    ASSERT_TRUE(holder) << component.errorString().toStdString();
    // Icons is reached through a var property of a QML snippet. The walk starts at propertyOffset,
    // so only properties Icons declares itself are read, not objectName inherited from QObject.
    QObject* icons = holder->property("icons").value<QObject*>();
    ASSERT_NE(icons, nullptr);
    const QRawFont iconFont(QStringLiteral(":/orvanta/fonts/MaterialIcons-Regular.ttf"), 24);
    ASSERT_EQ(iconFont.familyName(), QStringLiteral("Material Icons"));
    int checked = 0;
    const QMetaObject* meta = icons->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString glyph = property.read(icons).toString();
        SCOPED_TRACE(property.name());
        ASSERT_FALSE(glyph.isEmpty());
        // toUcs4 joins surrogate pairs, so a glyph outside the Basic Multilingual Plane still
        // yields one code point. 0xE000 is where the Unicode Private Use Area starts.
        const uint codepoint = glyph.toUcs4().value(0);
        EXPECT_GE(codepoint, 0xE000u);
        EXPECT_TRUE(iconFont.supportsCharacter(codepoint));
        ++checked;
    }
    // Guards against a walk that found no properties and so checked nothing.
    EXPECT_GT(checked, 0);
}

TEST(KitFonts, EveryEmbeddedFaceHasOneLicenceFile) {
    const QDir licences(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/fonts/licenses"));
    QStringList faces;
    for (const QString& file : kitFontFiles()) {
        // The face is the base name up to the first dash, so Outfit-SemiBold gives Outfit and
        // JetBrainsMono-Bold gives JetBrainsMono. Every weight of a face thus shares one licence.
        const QString face = QFileInfo(file).baseName().section(QLatin1Char('-'), 0, 0);
        if (!faces.contains(face)) faces << face;
    }
    for (const QString& face : faces) {
        SCOPED_TRACE(face.toStdString());
        const QStringList matches = licences.entryList({face + QStringLiteral("-*.txt")}, QDir::Files);
        ASSERT_EQ(matches.size(), 1);
        EXPECT_GT(QFileInfo(licences.filePath(matches.first())).size(), 1000);
    }
    // Equal counts mean no licence file is left without a matching face.
    EXPECT_EQ(licences.entryList(QDir::Files).size(), faces.size());
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    // QRawFont and the QML engine need a QGuiApplication, so it is constructed before any test
    // runs.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
