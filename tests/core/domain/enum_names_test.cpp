/*
 * Checks the name mapping shared by the domain enums. enumName and enumFromName convert between
 * values and stored names in declaration order, and enumText prefixes the type name. Lookup by
 * name is exact and throws ArgumentError on any other text, and displayLabel gives the texts shown
 * on screen.
 */
#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/setlist_transition_step.h"
#include "core/domain/song_beatmap_entry.h"
#include "core/domain/song_beatmap_event.h"
#include "core/domain/subdivision.h"
#include "core/errors/orvanta_error.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Each value must map to its expected name, and that name must map back to the same value.
template <NamedEnum E>
void expectNamesRoundTrip(const QStringList& expectedNames) {
    const auto values = enumValues<E>();
    // Stops the helper on a count mismatch before expectedNames is indexed out of range.
    ASSERT_EQ(static_cast<qsizetype>(values.size()), expectedNames.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QString& name = expectedNames[static_cast<qsizetype>(i)];
        EXPECT_EQ(enumName(values[i]), name);
        EXPECT_EQ(enumFromName<E>(name), values[i]) << name.toStdString();
    }
}

TEST(EnumNames, StoredNamesFollowDeclarationOrderAndReadBack) {
    // Each list is in declaration order, so reordering an enum's values shows up here as a
    // mismatch.
    expectNamesRoundTrip<Subdivision>({"one", "two", "three", "four", "five", "six", "seven", "eight"});
    expectNamesRoundTrip<AccentLevel>({"high", "normal", "low", "mute"});
    expectNamesRoundTrip<ClickSoundSet>({"tock", "blip", "drumKit", "hype", "metalKit", "mightyKit"});
    expectNamesRoundTrip<ClickSoundVariant>({"accentHigh", "accentLow", "normal", "subdivision"});
    expectNamesRoundTrip<AudioCueType>(
        {"intervalSignal", "maxSignal", "lowPulse", "midPulse", "highPulse", "voice", "customFile"});
    expectNamesRoundTrip<SetlistTransitionStepType>({"countInBars", "pauseTimer", "manual", "audio"});
    expectNamesRoundTrip<SongBeatmapBarKind>({"countIn", "notation", "alternativeEnding"});
    expectNamesRoundTrip<SongBeatmapEventKind>({"tempoChange", "loopStart", "loopEnd", "songMarker"});
}

TEST(EnumNames, TextFormIsTypeDotValue) {
    EXPECT_EQ(enumText(AccentLevel::high), "AccentLevel.high");
    EXPECT_EQ(enumText(ClickSoundSet::drumKit), "ClickSoundSet.drumKit");
    EXPECT_EQ(enumText(SongBeatmapBarKind::alternativeEnding), "SongBeatmapBarKind.alternativeEnding");
}

TEST(EnumNames, UnknownNameIsAnArgumentError) {
    // Names are matched exactly: case, spaces and display texts are not stored names.
    for (const QString name : {"", "Drum Kit", "drumkit", "High", " high", "7"}) {
        SCOPED_TRACE(name.toStdString());
        try {
            enumFromName<ClickSoundSet>(name);
            FAIL() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), "No enum value with that name");
            // The error carries the rejected text unchanged, surrounding spaces included.
            EXPECT_EQ(error.valueText(), name);
        }
    }
    // AccentLevel's lookup is exact too, so "High" differs from the stored "high".
    EXPECT_THROW(enumFromName<AccentLevel>(QStringLiteral("High")), ArgumentError);
}

TEST(Subdivision, PulseCountAndDisplayLabel) {
    // Subdivision n is labelled "+" followed by n-1, except one, which is "Off"; its pulse count
    // is n.
    EXPECT_EQ(displayLabel(Subdivision::one), "Off");
    EXPECT_EQ(displayLabel(Subdivision::two), "+1");
    EXPECT_EQ(displayLabel(Subdivision::four), "+3");
    EXPECT_EQ(displayLabel(Subdivision::eight), "+7");
    EXPECT_EQ(pulseCount(Subdivision::one), 1);
    EXPECT_EQ(pulseCount(Subdivision::eight), 8);
}

TEST(EnumDisplayLabels, MatchTheScreensTexts) {
    EXPECT_EQ(displayLabel(AccentLevel::mute), "M");
    EXPECT_EQ(displayLabel(ClickSoundSet::mightyKit), "Mighty Kit");
    EXPECT_EQ(displayLabel(AudioCueType::intervalSignal), "Interval signal");
    EXPECT_EQ(displayLabel(SetlistTransitionStepType::manual), "Manual wait");
}

}  // namespace
}  // namespace orvanta
