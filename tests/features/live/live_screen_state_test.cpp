/*
 * Tests LiveScreenState as a value. In copyWith, a clear flag wins over a value passed in the same
 * call, and fields left out keep the base's values. stopped() drops every busy flag and transient
 * text but keeps tempo and position. Through Qt meta properties, absent optional fields read as
 * invalid QVariants, and nextEvents reads as a list of maps.
 */
#include "features/live/live_screen_state.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

using namespace orvanta;

TEST(LiveScreenState, ClearFlagsWinAndAbsentArgumentsKeepValues) {
    // The base sets every optional field that a stop is expected to clear, so each one can be
    // checked below.
    const LiveScreenState base = LiveScreenState::initial().copyWith(
        {.barLabel = "-1", .currentSongTitle = "Intro", .currentSongIndex = 2, .totalSongs = 5,
         .transitionMessage = "Count-in: 1 bar", .intervalRemainingSeconds = 10, .maxDurationRemainingSeconds = 30,
         .errorMessage = "x"});
    // The same call both sets and clears the message, and clearing wins.
    EXPECT_EQ(base.copyWith({.transitionMessage = "Pause: 00:03", .clearTransitionMessage = true}).transitionMessage,
              std::nullopt);
    EXPECT_EQ(base.copyWith({.bpm = 90}).currentSongTitle, "Intro");
    EXPECT_EQ(base.copyWith({.clearCurrentSongTitle = true}).currentSongTitle, std::nullopt);

    const LiveScreenState stopped = base.copyWith({.isPlaying = true, .bpm = 133, .barIndex = 7, .beatIndex = 3,
                                                   .isTransitioning = true, .isWaitingForManualAdvance = true})
                                        .stopped();
    EXPECT_FALSE(stopped.isPlaying || stopped.isStarting || stopped.isTransitioning || stopped.isWaitingForManualAdvance);
    EXPECT_EQ(stopped.barLabel, std::nullopt);
    EXPECT_EQ(stopped.currentSongTitle, std::nullopt);
    EXPECT_EQ(stopped.currentSongIndex, std::nullopt);
    EXPECT_EQ(stopped.totalSongs, std::nullopt);
    EXPECT_EQ(stopped.transitionMessage, std::nullopt);
    EXPECT_EQ(stopped.intervalRemainingSeconds, std::nullopt);
    EXPECT_EQ(stopped.maxDurationRemainingSeconds, std::nullopt);
    EXPECT_EQ(stopped.errorMessage, std::nullopt);
    // A stop keeps the last tempo and position.
    EXPECT_EQ(stopped.bpm, 133);
    EXPECT_EQ(stopped.barIndex, 7);
    EXPECT_EQ(stopped.beatIndex, 3);
}

TEST(LiveScreenState, TheViewReadsAbsentValuesAsNullAndEventsAsRows) {
    LiveScreenState state = LiveScreenState::initial();
    state.nextEvents = LiveEventList({TempoChangeEvent{"5", 140, 3, 4}});
    const QMetaObject& meta = LiveScreenState::staticMetaObject;
    // Looks up a property by name on the static meta object and reads it from the gadget, as a QML
    // view would.
    const auto read = [&](const char* name) { return meta.property(meta.indexOfProperty(name)).readOnGadget(&state); };
    EXPECT_FALSE(read("barLabel").isValid());
    EXPECT_FALSE(read("transitionMessage").isValid());
    EXPECT_EQ(read("accentLevel").toString(), "normal");
    const QVariantList rows = read("nextEvents").toList();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap row = rows[0].toMap();
    EXPECT_EQ(row["kind"].toString(), "tempoChange");
    EXPECT_EQ(row["barLabel"].toString(), "5");
    // TempoChangeEvent{"5", 140, 3, 4} becomes a tempoChange row labelled "5" with the text "Tempo
    // → 140 BPM (3/4)".
    EXPECT_EQ(row["text"].toString(), "Tempo → 140 BPM (3/4)");
}
