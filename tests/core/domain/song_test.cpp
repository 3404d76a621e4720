/*
 * Checks Song::copyWith. Omitted fields, id and creation time included, carry over, and given
 * fields replace them. linkedAudio is cleared only through clearLinkedAudio, which wins over a new
 * file given with it. Also checks that a SongLoop starts with no alternative endings.
 */
#include "core/domain/song.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Fills every list and linkedAudio, so a copy that dropped any field would differ.
Song sampleSong() {
    return Song{
        .id = "song-1",
        .title = "Opener",
        .createdAt = QDateTime(QDate(2026, 3, 1), QTime(20, 15, 0)),
        .startBpm = 100,
        .beatsPerBar = 3,
        .beatUnit = 4,
        .countInBars = 1,
        .endBar = 16,
        .tempoChanges = {{.id = "t1", .barIndex = 5, .bpm = 140, .beatsPerBar = 4, .beatUnit = 4}},
        .loops = {{.id = "l1", .startBar = 1, .endBar = 4, .repeatCount = 1}},
        .songEvents = {{.id = "e1", .barIndex = 2, .label = "Verse"}},
        .beatPatterns = {{.id = "p1", .barIndex = 1, .accents = {AccentLevel::high}}},
        .linkedAudio = LinkedAudioFile{.filePath = "/a/b.wav", .displayName = "b.wav"},
    };
}

TEST(SongCopyWith, WithoutChangesEqualsTheOriginalIncludingIdAndCreation) {
    const Song song = sampleSong();
    EXPECT_EQ(song.copyWith({}), song);
}

TEST(SongCopyWith, ReplacesOnlyTheGivenFields) {
    const Song song = sampleSong();
    // Loops passed as an empty vector are cleared, unlike fields left out.
    const Song changed = song.copyWith({.title = "Encore", .endBar = 32, .loops = std::vector<SongLoop>{}});
    EXPECT_EQ(changed.title, "Encore");
    EXPECT_EQ(changed.endBar, 32);
    EXPECT_TRUE(changed.loops.empty());
    EXPECT_EQ(changed.id, song.id);
    EXPECT_EQ(changed.createdAt, song.createdAt);
    EXPECT_EQ(changed.startBpm, song.startBpm);
    EXPECT_EQ(changed.tempoChanges, song.tempoChanges);
    EXPECT_EQ(changed.linkedAudio, song.linkedAudio);
}

TEST(SongCopyWith, LinkedAudioIsRemovedOnlyByTheClearFlag) {
    const Song song = sampleSong();
    const LinkedAudioFile other{.filePath = "/c.mp3", .displayName = "c.mp3"};
    EXPECT_EQ(song.copyWith({.linkedAudio = other}).linkedAudio, other);
    // With both given, the clear flag wins and linkedAudio ends up empty.
    EXPECT_EQ(song.copyWith({.linkedAudio = other, .clearLinkedAudio = true}).linkedAudio, std::nullopt);
    EXPECT_EQ(song.copyWith({.clearLinkedAudio = true}).linkedAudio, std::nullopt);
}

TEST(SongLoop, BuiltWithoutEndingsHasNone) {
    const SongLoop loop{.id = "l", .startBar = 2, .endBar = 3, .repeatCount = 2};
    EXPECT_TRUE(loop.alternativeEndings.empty());
}

}  // namespace
}  // namespace orvanta
