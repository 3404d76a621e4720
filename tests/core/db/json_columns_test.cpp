/*
 * Tests the JSON text codecs for accent levels, beatmap events and audio cue triggers. The checks
 * cover exact compact output with a fixed key order and explicit nulls, round trips back to equal
 * values, and defaults for missing optional keys. They also pin the exact message raised at the
 * first fault in otherwise valid JSON, and the FormatError for text that is not JSON at all.
 * errorOf turns a thrown OrvantaError into its text, so one table of inputs and expected messages
 * can drive every validation check.
 */
#include "core/db/json_columns.h"
#include "core/errors/orvanta_error.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::json_columns;

namespace {

// Returns the text of an OrvantaError thrown by fn, or the marker "<no error>" when fn returns
// normally. A decoder that wrongly accepts its input therefore shows up as a message mismatch.
// Exceptions of any other type are not caught here and fail the test on their own.
template <typename Fn>
QString errorOf(Fn&& fn) {
    try {
        fn();
    } catch (const OrvantaError& error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

TEST(JsonColumns, WritesCompactTextsWithKeysInOrder) {
    EXPECT_EQ(encodeAccentLevels({AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::mute}),
              R"j(["high","normal","low","mute"])j");
    // An empty list encodes to "[]" rather than null.
    EXPECT_EQ(encodeAccentLevels({}), "[]");

    // The aggregate values follow the same order as the expected JSON keys. So 140, 3 and 4 land
    // in bpm, beatsPerBar and beatUnit, the four loop fields stay empty, and the trailing 5 is
    // sourceBarIndex.
    SongBeatmapEvent tempo{"t1", SongBeatmapEventKind::tempoChange, "Tempo -> 140 BPM (3/4)", "5", 140, 3, 4,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5};
    SongBeatmapEvent marker{"e\"1", SongBeatmapEventKind::songMarker, "Caf\u00e9", std::nullopt};
    // Both events carry every key, so readers can rely on a fixed shape.
    EXPECT_EQ(encodeBeatmapEvents({tempo, marker}),
              R"j([{"id":"t1","kind":"tempoChange","label":"Tempo -> 140 BPM (3/4)","barLabel":"5","bpm":140,)j"
              R"j("beatsPerBar":3,"beatUnit":4,"loopStartBar":null,"loopEndBar":null,"loopIteration":null,)j"
              R"j("loopTotalIterations":null,"sourceBarIndex":5},{"id":"e\"1","kind":"songMarker","label":"Café",)j"
              R"j("barLabel":null,"bpm":null,"beatsPerBar":null,"beatUnit":null,"loopStartBar":null,"loopEndBar":null,)j"
              R"j("loopIteration":null,"loopTotalIterations":null,"sourceBarIndex":null}])j");
    EXPECT_EQ(encodeBeatmapEvents({}), "[]");

    // The encoder nests the cue as an object and writes customFileBookmarkBase64 as null alongside
    // the other unset strings.
    AudioCue cue{AudioCueType::voice, "Go", std::nullopt, std::nullopt, std::nullopt, 80};
    EXPECT_EQ(encodeAudioCueTriggers({{"ev1", "3.2", "Bridge", cue}}),
              R"j([{"sourceEventId":"ev1","sourceBarLabel":"3.2","label":"Bridge","audioCue":{"type":"voice",)j"
              R"j("voiceText":"Go","voiceIdentifier":null,"customFilePath":null,"customFileDisplayName":null,)j"
              R"j("customFileBookmarkBase64":null,"volumePercent":80}}])j");
}

TEST(JsonColumns, ReadsBackWhatItWrites) {
    const std::vector<AccentLevel> accents{AccentLevel::mute, AccentLevel::high};
    // Order and duplicates in the list survive the round trip; mute comes back before high.
    EXPECT_EQ(decodeAccentLevels(encodeAccentLevels(accents)), accents);

    // A loop event fills the loop fields and leaves bpm, beatsPerBar and beatUnit absent, so
    // absent ints must also round trip as absent.
    SongBeatmapEvent loop{"l1", SongBeatmapEventKind::loopStart, "Loop start (1/2)", "3", std::nullopt,
                          std::nullopt, std::nullopt, 3, 4, 1, 2, 3};
    EXPECT_EQ(decodeBeatmapEvents(encodeBeatmapEvents({loop})), std::vector<SongBeatmapEvent>{loop});

    // A volume of 0 comes back as 0, not as the default of 100 used for a missing key.
    AudioCue cue{AudioCueType::customFile, std::nullopt, "v", "/c.wav", "c.wav", 0};
    const std::vector<SongBeatmapAudioCueTrigger> triggers{{"e", "-1", "Label", cue}};
    EXPECT_EQ(decodeAudioCueTriggers(encodeAudioCueTriggers(triggers)), triggers);
}

TEST(JsonColumns, MissingOptionalKeysReadAsAbsentAndVolumeAsHundred) {
    const auto events = decodeBeatmapEvents(R"j([{"id":"a","kind":"songMarker","label":"x"}])j");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].bpm);
    EXPECT_FALSE(events[0].barLabel);
    const auto triggers =
        decodeAudioCueTriggers(R"j([{"sourceEventId":"a","sourceBarLabel":"1","label":"x","audioCue":{"type":"lowPulse"}}])j");
    // With no volumePercent key in audioCue, the reader fills in 100.
    EXPECT_EQ(triggers[0].audioCue.volumePercent, 100);
}

// Each case holds a single fault, so the expected text is the message of the first check that
// fails.
TEST(JsonColumns, ReadersFailAtTheFirstFaultWithTheirMessage) {
    struct Case {
        const char* text;
        QString (*decode)(const QString&);
        const char* message;
    };
    // These lambdas drop the decoded value and capture nothing, so they convert to the plain
    // function pointer in Case.
    auto events = [](const QString& text) {
        decodeBeatmapEvents(text);
        return QString();
    };
    auto triggers = [](const QString& text) {
        decodeAudioCueTriggers(text);
        return QString();
    };
    auto accents = [](const QString& text) {
        decodeAccentLevels(text);
        return QString();
    };
    const std::vector<Case> cases = {
        {R"j({"a":1})j", accents, "Accent pattern JSON must decode to a list."},
        {R"j(["high",3])j", accents, "Accent pattern item must be a string."},
        {R"j(["loud"])j", accents, "name: No enum value with that name (value: loud)"},
        {R"j({})j", events, "Beatmap events must decode to a list."},
        {R"j(["x"])j", events, "Beatmap events item must decode to a map."},
        {R"j([{"kind":"songMarker","label":"x"}])j", events, "Beatmap event id must be a string."},
        {R"j([{"id":"a","label":"x"}])j", events, "Beatmap event kind must be a string."},
        {R"j([{"id":"a","kind":"chorus","label":"x"}])j", events, "name: No enum value with that name (value: chorus)"},
        {R"j([{"id":"a","kind":"songMarker","label":7}])j", events, "Beatmap event label must be a string."},
        {R"j([{"id":"a","kind":"songMarker","label":"x","barLabel":1}])j", events, "Nullable string must be a string."},
        {R"j([{"id":"a","kind":"songMarker","label":"x","bpm":1.5}])j", events, "Nullable int must be an int."},
        {R"j([{"id":"a","kind":"songMarker","label":"x","sourceBarIndex":"3"}])j", events, "Nullable int must be an int."},
        {R"j({"sourceEventId":"a"})j", triggers, "Beatmap cue triggers must decode to a list."},
        {R"j(["x"])j", triggers, "Beatmap cue triggers item must decode to a map."},
        {R"j([{"sourceBarLabel":"1","label":"x","audioCue":{}}])j", triggers,
         "Beatmap cue trigger sourceEventId must be a string."},
        {R"j([{"sourceEventId":"a","label":"x","audioCue":{}}])j", triggers,
         "Beatmap cue trigger sourceBarLabel must be a string."},
        {R"j([{"sourceEventId":"a","sourceBarLabel":"1","audioCue":{}}])j", triggers,
         "Beatmap cue trigger label must be a string."},
        {R"j([{"sourceEventId":"a","sourceBarLabel":"1","label":"x","audioCue":[]}])j", triggers,
         "Beatmap cue trigger audio cue must decode to a map."},
        {R"j([{"sourceEventId":"a","sourceBarLabel":"1","label":"x","audioCue":{"type":1}}])j", triggers,
         "AudioCue.type must be a string."},
        {R"j([{"sourceEventId":"a","sourceBarLabel":"1","label":"x","audioCue":{"type":"voice","volumePercent":"9"}}])j",
         triggers, "Nullable int must be an int."},
    };
    for (const auto& c : cases) {
        // Attaches the input text to any failure inside this iteration.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf([&] { c.decode(QString::fromUtf8(c.text)); }).toStdString(), c.message);
    }
}

TEST(JsonColumns, MalformedTextIsAFormatError) {
    // Text that is not valid JSON, such as an unterminated array or an empty string, raises
    // FormatError instead of one of the validation messages above.
    EXPECT_THROW(decodeAccentLevels("[\"high\""), FormatError);
    EXPECT_THROW(decodeBeatmapEvents(""), FormatError);
}
