/*
 * Checks ClickSoundSetAssets, which maps each of the six click kits and four sound variants to a
 * sample path under the kit's folder. The tests check the naming, confirm that every path opens as
 * a Qt resource holding a short RIFF file and that all 24 samples differ, and run the kit
 * generator to compare its output with the committed files.
 */
#include "core/audio/click_sound_set_assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

constexpr ClickSoundSet kSets[] = {ClickSoundSet::tock, ClickSoundSet::blip,     ClickSoundSet::drumKit,
                                   ClickSoundSet::hype, ClickSoundSet::metalKit, ClickSoundSet::mightyKit};
constexpr ClickSoundVariant kVariants[] = {ClickSoundVariant::accentHigh, ClickSoundVariant::accentLow,
                                           ClickSoundVariant::normal, ClickSoundVariant::subdivision};

TEST(ClickSoundSetAssets, NamesTheFourSamplesOfAKitByItsFolder) {
    const auto drums = ClickSoundSetAssets::forSoundSet(ClickSoundSet::drumKit);
    EXPECT_EQ(drums.accentHigh, "assets/audio/click_kits/drum_kit/drum_kit_accent_high.wav");
    EXPECT_EQ(drums.accentLow, "assets/audio/click_kits/drum_kit/drum_kit_accent_low.wav");
    EXPECT_EQ(drums.normal, "assets/audio/click_kits/drum_kit/drum_kit_normal.wav");
    EXPECT_EQ(drums.subdivision, "assets/audio/click_kits/drum_kit/drum_kit_subdivision.wav");
    EXPECT_EQ(drums.pathFor(ClickSoundVariant::accentLow), drums.accentLow);
    const QStringList folders{"tock", "blip", "drum_kit", "hype", "metal_kit", "mighty_kit"};
    // The folder names follow the order of kSets.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ClickSoundSetAssets::folderName(kSets[i]), folders[i]);
}

TEST(ClickSoundSetAssets, EverySampleIsAnApplicationResourceAndTheKitsDiffer) {
    QSet<QByteArray> distinct;
    for (const ClickSoundSet set : kSets) {
        for (const ClickSoundVariant variant : kVariants) {
            const QString path = ClickSoundSetAssets::forSoundSet(set).pathFor(variant);
            SCOPED_TRACE(path.toStdString());
            QFile file(":/" + path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_EQ(bytes.left(4), "RIFF");
            EXPECT_LT(bytes.size(), 20000);  // short clicks
            distinct.insert(bytes);
        }
    }
    // Six kits times four variants gives 24; a duplicate sample would shrink the set.
    EXPECT_EQ(distinct.size(), 24);
}

// The committed samples are what the generator makes; a sample may differ by one step
// where another maths library rounds a sine differently.
TEST(ClickSoundSetAssets, CommittedSamplesMatchTheGenerator) {
    QTemporaryDir out;
    QProcess generator;
    // ORVANTA_CLICK_KIT_GENERATOR is a compile-time definition naming the generator, which writes
    // into the given temporary folder.
    generator.start(ORVANTA_CLICK_KIT_GENERATOR, {out.path()});
    ASSERT_TRUE(generator.waitForFinished(30000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    for (const ClickSoundSet set : kSets) {
        for (const ClickSoundVariant variant : kVariants) {
            const QString path = ClickSoundSetAssets::forSoundSet(set).pathFor(variant);
            SCOPED_TRACE(path.toStdString());
            QFile committed(QStringLiteral(ORVANTA_SOURCE_DIR) + "/" + path);
            // The last two path segments, the kit folder and the file name, are where the
            // generator puts each sample inside its output folder.
            QFile generated(out.filePath(path.section('/', -2)));
            ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
            ASSERT_TRUE(generated.open(QIODevice::ReadOnly));
            const QByteArray a = committed.readAll();
            const QByteArray b = generated.readAll();
            ASSERT_EQ(a.size(), b.size());
            // The 44-byte headers must be identical; only the sample data that follows may differ.
            EXPECT_EQ(a.left(44), b.left(44));
            // Samples are read as little-endian 16-bit pairs; the bound keeps a whole pair within
            // the file.
            for (qsizetype i = 44; i + 1 < a.size(); i += 2) {
                const auto x = static_cast<qint16>(static_cast<quint8>(a[i]) | static_cast<quint8>(a[i + 1]) << 8);
                const auto y = static_cast<qint16>(static_cast<quint8>(b[i]) | static_cast<quint8>(b[i + 1]) << 8);
                ASSERT_LE(std::abs(x - y), 1) << "at byte " << i;
            }
        }
    }
}

}  // namespace
}  // namespace orvanta
