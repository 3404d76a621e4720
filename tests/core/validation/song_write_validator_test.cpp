/*
 * Checks SongWriteValidator against a table of edits, each applied to a fresh copy of a small
 * valid song, expecting either acceptance or the first argument error with its field, message and
 * reported value. The edits cover the song's own tempo, meter, count-in and end bar, then tempo
 * changes, loops and their alternative endings, song events and their audio cues, bar beat
 * patterns, linked audio and the cap on played bars. Several cases fix the order of checks. A
 * malformed loop is reported before loops are compared for overlap, and the meter in force at a
 * bar comes from the last tempo change at or before it.
 */
#include "core/validation/song_write_validator.h"

#include "expect_argument_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvanta {
namespace {

using testing::ExpectedArgumentError;
using testing::expectArgumentError;

// Shared by the song and tempo-change unit cases, so both refuse the same set of beat units.
const QString beatUnitMessage = QStringLiteral("Beat unit must be one of [1, 2, 4, 8, 16, 32].");

// A song that passes every check, with bars 1 to 16 at 120 BPM. Range messages such as bar indices
// between 1 and 16 follow from this end bar.
Song validSong() {
    Song song;
    song.id = QStringLiteral("song-1");
    song.title = QStringLiteral("Encore");
    song.startBpm = 120;
    song.endBar = 16;
    return song;
}

// Builds a loop with no alternative endings. The default of one extra pass gives the loop two
// passes.
SongLoop loop(const char* id, int start, int end, int repeats = 1) {
    return SongLoop{QString::fromLatin1(id), start, end, repeats, {}};
}

// Endings count their own bars: a tempo change or pattern inside one must have a bar index from 1
// to lengthBars, as the ending cases below check.
SongLoopAlternativeEnding ending(int pass, int length) {
    SongLoopAlternativeEnding result;
    result.id = QStringLiteral("ending-%1").arg(pass);
    result.repeatPass = pass;
    result.lengthBars = length;
    return result;
}

AudioCue cue(AudioCueType type, int volume = 100) {
    AudioCue result;
    result.type = type;
    result.volumePercent = volume;
    return result;
}

// Fills the pattern with the given number of normal accents, so only the count matters to the
// meter check.
SongBarBeatPattern pattern(int bar, int accents) {
    SongBarBeatPattern result;
    result.id = QStringLiteral("pattern");
    result.barIndex = bar;
    result.accents.assign(static_cast<std::size_t>(accents), AccentLevel::normal);
    return result;
}

struct SongCase {
    const char* what;
    std::function<void(Song&)> change;
    std::optional<ExpectedArgumentError> expected;
};

ExpectedArgumentError error(const char* name, const char* message, const QString& value) {
    return {QString::fromUtf8(name), QString::fromUtf8(message), value};
}

TEST(SongWriteValidator, RefusesTheFirstViolationWithItsFieldMessageAndValue) {
    // Loop overlap is judged by bar ranges, not list order. Loops a (1-4) and b (4-8) share bar 4
    // and are named in start order whichever is listed first, with b as the reported value. Loops
    // 1-4 and 5-8 pass in either order. Two tempo changes at one bar are allowed.
    const std::vector<SongCase> cases{
        {"valid song", [](Song&) {}, std::nullopt},
        {"blank title", [](Song& s) { s.title = QStringLiteral("   "); },
         error("Song.title", "Song.title must not be empty.", QStringLiteral("   "))},
        {"tempo 20", [](Song& s) { s.startBpm = 20; }, std::nullopt},
        {"tempo 320", [](Song& s) { s.startBpm = 320; }, std::nullopt},
        {"tempo 19", [](Song& s) { s.startBpm = 19; },
         error("Song.startBpm", "Song.startBpm must be between 20 and 320.", "19")},
        {"tempo 321", [](Song& s) { s.startBpm = 321; },
         error("Song.startBpm", "Song.startBpm must be between 20 and 320.", "321")},
        {"33 beats", [](Song& s) { s.beatsPerBar = 33; },
         error("Song.beatsPerBar", "Song.beatsPerBar must be between 1 and 32.", "33")},
        {"beat unit 3", [](Song& s) { s.beatUnit = 3; }, ExpectedArgumentError{"Song.beatUnit", beatUnitMessage, "3"}},
        {"negative count-in", [](Song& s) { s.countInBars = -1; },
         error("Song.countInBars", "Song.countInBars must be greater than or equal to 0.", "-1")},
        {"end bar 0", [](Song& s) { s.endBar = 0; },
         error("Song.endBar", "Song.endBar must be greater than or equal to 1.", "0")},
        {"tempo change beyond the end",
         [](Song& s) { s.tempoChanges = {{QStringLiteral("t"), 17, 120, 4, 4}}; },
         error("SongTempoChange.barIndex", "SongTempoChange.barIndex must be between 1 and 16.", "17")},
        {"tempo change at 500 BPM", [](Song& s) { s.tempoChanges = {{QStringLiteral("t"), 2, 500, 4, 4}}; },
         error("SongTempoChange.bpm", "SongTempoChange.bpm must be between 20 and 320.", "500")},
        {"tempo change in 0 beats", [](Song& s) { s.tempoChanges = {{QStringLiteral("t"), 2, 100, 0, 4}}; },
         error("SongTempoChange.beatsPerBar", "SongTempoChange.beatsPerBar must be between 1 and 32.", "0")},
        {"tempo change unit 6", [](Song& s) { s.tempoChanges = {{QStringLiteral("t"), 2, 100, 4, 6}}; },
         ExpectedArgumentError{"SongTempoChange.beatUnit", beatUnitMessage, "6"}},
        {"two changes at one bar",
         [](Song& s) { s.tempoChanges = {{QStringLiteral("a"), 2, 100, 4, 4}, {QStringLiteral("b"), 2, 90, 3, 4}}; },
         std::nullopt},
        {"loop beyond the end", [](Song& s) { s.loops = {loop("l", 10, 17)}; },
         error("SongLoop.endBar", "SongLoop.endBar must be between 1 and 16.", "17")},
        {"inverted loop, before any overlap check",
         [](Song& s) { s.loops = {loop("a", 6, 3), loop("b", 1, 8)}; },
         error("SongLoop.startBar", "SongLoop.startBar must be less than or equal to SongLoop.endBar.", "6")},
        {"loop without repeats", [](Song& s) { s.loops = {loop("l", 1, 4, 0)}; },
         error("SongLoop.repeatCount", "SongLoop.repeatCount must be greater than or equal to 1.", "0")},
        {"loops sharing a bar", [](Song& s) { s.loops = {loop("a", 1, 4), loop("b", 4, 8)}; },
         error("Song.loops", "Song loops must not overlap: a (1-4) and b (4-8).", "b")},
        {"overlapping loops listed out of order", [](Song& s) { s.loops = {loop("b", 4, 8), loop("a", 1, 4)}; },
         error("Song.loops", "Song loops must not overlap: a (1-4) and b (4-8).", "b")},
        {"adjacent loops", [](Song& s) { s.loops = {loop("b", 5, 8), loop("a", 1, 4)}; }, std::nullopt},
        {"ending after a pass the loop does not have",
         [](Song& s) {
             // With repeatCount 1 the loop has passes 1 and 2, so pass 3 lies outside the range
             // the message names.
             s.loops = {loop("l", 1, 4, 1)};
             s.loops[0].alternativeEndings = {ending(3, 1)};
         },
         error("SongLoopAlternativeEnding.repeatPass", "SongLoopAlternativeEnding.repeatPass must be between 1 and 2.",
               "3")},
        {"two endings for one pass",
         [](Song& s) {
             s.loops = {loop("l", 1, 4, 1)};
             // Both endings claim pass 1, and the duplicate is reported with that pass as its
             // value.
             s.loops[0].alternativeEndings = {ending(1, 1), ending(1, 2)};
         },
         error("SongLoopAlternativeEnding.repeatPass", "SongLoopAlternativeEnding.repeatPass must be unique per loop.",
               "1")},
        {"empty ending",
         [](Song& s) {
             s.loops = {loop("l", 1, 4, 1)};
             // Pass 2 is valid for a loop repeated once, so only the zero-bar length is at fault.
             s.loops[0].alternativeEndings = {ending(2, 0)};
         },
         error("SongLoopAlternativeEnding.lengthBars",
               "SongLoopAlternativeEnding.lengthBars must be greater than or equal to 1.", "0")},
        {"ending tempo change beyond the ending",
         [](Song& s) {
             s.loops = {loop("l", 1, 4, 1)};
             s.loops[0].alternativeEndings = {ending(2, 2)};
             // Bar 3 is a valid song bar but lies past this two-bar ending, so ending tempo
             // changes are bounded by lengthBars, not by the song's end bar.
             s.loops[0].alternativeEndings[0].tempoChanges = {{QStringLiteral("t"), 3, 100, 4, 4}};
         },
         error("SongLoopAlternativeEnding.tempoChanges.barIndex",
               "SongLoopAlternativeEnding.tempoChanges.barIndex must be between 1 and 2.", "3")},
        {"ending event with a silent-voice cue",
         [](Song& s) {
             s.loops = {loop("l", 1, 4, 1)};
             s.loops[0].alternativeEndings = {ending(2, 2)};
             // A voice cue whose text is a single space is refused as if empty, and the check
             // reaches events nested inside an alternative ending.
             SongEvent event{QStringLiteral("e"), 1, QStringLiteral("Go"), cue(AudioCueType::voice), 0};
             event.audioCue->voiceText = QStringLiteral(" ");
             s.loops[0].alternativeEndings[0].songEvents = {event};
         },
         error("AudioCue.voiceText", "voice cues require voice text.", " ")},
        {"ending pattern beyond the ending",
         [](Song& s) {
             s.loops = {loop("l", 1, 4, 1)};
             s.loops[0].alternativeEndings = {ending(2, 2)};
             // Nine accents would also exceed the meter, but the bar index outside the two-bar
             // ending is what gets reported.
             s.loops[0].alternativeEndings[0].beatPatterns = {pattern(3, 9)};
         },
         error("SongLoopAlternativeEnding.beatPatterns.barIndex",
               "SongLoopAlternativeEnding.beatPatterns.barIndex must be between 1 and 2.", "3")},
        {"event cue leading by a negative count",
         [](Song& s) { s.songEvents = {{QStringLiteral("e"), 3, QStringLiteral("Verse"), std::nullopt, -1}}; },
         error("SongEvent.audioCueBarsBefore", "SongEvent.audioCueBarsBefore must be greater than or equal to 0.", "-1")},
        {"plain tone cue", [](Song& s) {
             // Tone cues need neither voice text nor a file, and a lead of 0 bars before the event
             // is allowed.
             s.songEvents = {{QStringLiteral("e"), 3, QStringLiteral("Verse"), cue(AudioCueType::highPulse), 0}};
         },
         std::nullopt},
        {"cue too loud",
         [](Song& s) {
             // Volume above 100 percent is refused; the helper's default of 100 sits at the top of
             // the allowed range.
             s.songEvents = {{QStringLiteral("e"), 3, QStringLiteral("Verse"), cue(AudioCueType::highPulse, 101), 0}};
         },
         error("AudioCue.volumePercent", "AudioCue.volumePercent must be between 0 and 100.", "101")},
        {"custom file cue without a file",
         [](Song& s) {
             // An absent file path on a custom-file cue is reported with the value null, as a
             // missing voice text is.
             s.songEvents = {{QStringLiteral("e"), 3, QStringLiteral("Verse"), cue(AudioCueType::customFile), 0}};
         },
         error("AudioCue.customFilePath", "custom file cues require a file path.", "null")},
        {"four accents in a 3/4 bar",
         [](Song& s) {
             // The change at bar 9 switches to 3 beats per bar. Four accents are therefore refused
             // at bar 9 but accepted at bar 8 in the next case, so the meter takes effect at the
             // change's own bar.
             s.tempoChanges = {{QStringLiteral("t"), 9, 120, 3, 4}};
             s.beatPatterns = {pattern(9, 4)};
         },
         error("SongBarBeatPattern.accents", "SongBarBeatPattern.accents must not exceed beats per bar at bar 9.", "4")},
        {"four accents in the 4/4 bar before the change",
         [](Song& s) {
             s.tempoChanges = {{QStringLiteral("t"), 9, 120, 3, 4}};
             s.beatPatterns = {pattern(8, 4)};
         },
         std::nullopt},
        {"the later of two changes at one bar wins",
         [](Song& s) {
             // Both changes sit at bar 5. Five accents at bar 6 are accepted only because the
             // later-listed change, with 5 beats, is the one in force.
             s.tempoChanges = {{QStringLiteral("a"), 5, 120, 2, 4}, {QStringLiteral("b"), 5, 120, 5, 4}};
             s.beatPatterns = {pattern(6, 5)};
         },
         std::nullopt},
        {"pattern for pass 0",
         [](Song& s) {
             s.beatPatterns = {pattern(2, 1)};
             s.beatPatterns[0].repeatPass = 0;
         },
         error("SongBarBeatPattern.repeatPass", "SongBarBeatPattern.repeatPass must be greater than or equal to 1.", "0")},
        {"linked audio without a path",
         [](Song& s) { s.linkedAudio = LinkedAudioFile{QString(), QStringLiteral("a.wav"), 0, 100, true}; },
         error("LinkedAudioFile.filePath", "Linked audio requires a file path.", "")},
        {"linked audio before its start",
         [](Song& s) { s.linkedAudio = LinkedAudioFile{QStringLiteral("/a.wav"), QStringLiteral("a.wav"), -1, 100, true}; },
         error("LinkedAudioFile.offsetMilliseconds", "LinkedAudioFile.offsetMilliseconds must be greater than or equal to 0.",
               "-1")},
        {"exactly the played-bar limit",
         [](Song& s) {
             // Played bars here are count-in plus song bars: 2 + 9998 = 10000, exactly the limit,
             // is accepted.
             s.countInBars = 2;
             s.endBar = 9998;
         },
         std::nullopt},
        {"one played bar over the limit",
         [](Song& s) {
             // 2 + 9999 = 10001 played bars is one over, and the error reports the total. The
             // billion-repeat case that follows counts 16 song bars plus 16 bars for each of
             // 1,000,000,000 extra passes, 16000000016 in all. That total lies past the range of a
             // 32-bit int and is still reported whole.
             s.countInBars = 2;
             s.endBar = 9999;
         },
         error("Song", "must not exceed 10000 played bars", "10001")},
        {"a loop repeated a billion times",
         [](Song& s) { s.loops = {loop("l", 1, 16, 1'000'000'000)}; },
         error("Song", "must not exceed 10000 played bars", "16000000016")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh valid song, so no edit leaks into the next case.
        Song song = validSong();
        c.change(song);
        expectArgumentError([&] { SongWriteValidator().validate(song); }, c.expected);
    }
}

}  // namespace
}  // namespace orvanta
