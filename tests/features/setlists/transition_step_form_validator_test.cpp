/*
 * Tests the static checks of TransitionStepFormValidator and the start values of
 * TransitionStepDialogState and CueEditorState. Field validators return an optional message.
 * check() tests only the fields shown for the chosen type. build() turns a valid state into a
 * step, either through a factory for a new step or by keeping the edited step's id and cue volume.
 */
#include "features/setlists/transition_step_form_validator.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Turns "no message" into "none" so each table row compares one string.
std::string orNone(const std::optional<QString>& message) { return message ? message->toStdString() : "none"; }

// Factory for new steps; the fixed id "new-id" lets results be compared whole.
SetlistTransitionStep fresh(SetlistTransitionStepType type, int value, std::optional<AudioCue> cue) {
    return {"new-id", type, value, std::move(cue)};
}

// No edited step is given, so build() must call fresh for the new step.
std::optional<SetlistTransitionStep> buildNew(const TransitionStepDialogState& state, const CueEditorState& cue = {}) {
    return TransitionStepFormValidator::build(state, cue, std::nullopt, fresh);
}

}  // namespace

// Each row holds a checker, the field text, a second field (the minutes, used only by the seconds
// check) and the expected message. Surrounding spaces are accepted, but fractions, letters, empty
// text and a non-ASCII digit are not whole numbers. Zero seconds fail when the minutes are 0 or
// unreadable and pass beside 2 minutes. Minutes too large for an int still get the upper-bound
// message. Markup in voice text is accepted as plain text.
TEST(TransitionStepFormValidatorTest, FieldMessagesInRuleOrder) {
    using V = TransitionStepFormValidator;
    const char* const none = "none";
    const struct {
        std::string (*check)(const QString&, const QString&);
        QString text;
        QString other;
        const char* expected;
    } cases[] = {
        // Count-in bars.
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "2.5", {}, "Enter a whole number"},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "abc", {}, "Enter a whole number"},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "", {}, "Enter a whole number"},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "\u0663", {}, "Enter a whole number"},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "0", {}, "Must be at least 1"},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "-1", {}, "Must be at least 1"},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, " 999 ", {}, none},
        {[](const QString& t, const QString&) { return orNone(V::validateValue(t)); }, "1000", {}, "Must be at most 999"},
        // Minutes.
        {[](const QString& t, const QString&) { return orNone(V::validatePauseMinutes(t)); }, "-1", {}, "Enter 0 or more"},
        {[](const QString& t, const QString&) { return orNone(V::validatePauseMinutes(t)); }, "x", {}, "Enter 0 or more"},
        {[](const QString& t, const QString&) { return orNone(V::validatePauseMinutes(t)); }, "0", {}, none},
        {[](const QString& t, const QString&) { return orNone(V::validatePauseMinutes(t)); }, "9999", {}, none},
        {[](const QString& t, const QString&) { return orNone(V::validatePauseMinutes(t)); }, "1000000000000", {},
         "Must be at most 9999"},
        // Seconds, with the minutes beside them.
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "60", "1", "0\u201359"},
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "-1", "1", "0\u201359"},
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "1.5", "1", "0\u201359"},
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "0", "0", "Must be > 0"},
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "0", "abc", "Must be > 0"},
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "0", "2", none},
        {[](const QString& t, const QString& m) { return orNone(V::validatePauseSeconds(t, m)); }, "59", "0", none},
        // Voice text.
        {[](const QString& t, const QString&) { return orNone(V::validateVoiceText(t)); }, "  ", {}, "Voice text is required"},
        {[](const QString& t, const QString&) { return orNone(V::validateVoiceText(t)); }, "<b>x</b>", {}, none},
    };
    // The streamed field text names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(c.check(c.text, c.other), c.expected) << c.text.toStdString();
}

// Bad count-in and seconds text are ignored for manual and tone cues. Voice text is checked only
// for a voice cue. A pause timer reports its seconds but not the hidden count-in "abc".
TEST(TransitionStepFormValidatorTest, ChecksOnlyTheFieldsOnShow) {
    TransitionStepDialogState state;
    const CueEditorState cue;
    state.valueText = "abc";
    state.pauseSecondsText = "99";
    state.type = SetlistTransitionStepType::manual;
    EXPECT_FALSE(TransitionStepFormValidator::check(state, cue).any());
    state.type = SetlistTransitionStepType::audio;
    state.audioCueType = AudioCueType::lowPulse;
    EXPECT_FALSE(TransitionStepFormValidator::check(state, cue).any());
    state.audioCueType = AudioCueType::voice;
    EXPECT_EQ(TransitionStepFormValidator::check(state, cue).voiceText, "Voice text is required");
    state.type = SetlistTransitionStepType::pauseTimer;
    const auto pause = TransitionStepFormValidator::check(state, cue);
    EXPECT_EQ(pause.pauseSeconds, QString::fromUtf8("0\u201359"));
    EXPECT_FALSE(pause.value);
}

// Pause values are minutes times 60 plus seconds: 1 and 30 give 90, and 9999 and 59 give
// 9999*60+59 = 599999. Voice text is trimmed, and the custom path is dropped for a voice cue. A
// blank display name leaves the cue's name at its default. A path of spaces counts as missing, and
// build() returns nothing.
TEST(TransitionStepFormValidatorTest, BuildsValuesAndCues) {
    auto state = TransitionStepDialogState::start(std::nullopt);
    EXPECT_EQ(buildNew(state), fresh(SetlistTransitionStepType::countInBars, 1, std::nullopt));

    state.type = SetlistTransitionStepType::pauseTimer;
    state.pauseMinutesText = "1";
    state.pauseSecondsText = "30";
    EXPECT_EQ(buildNew(state)->value, 90);
    state.pauseMinutesText = "2";
    state.pauseSecondsText = "0";
    EXPECT_EQ(buildNew(state)->value, 120);
    state.pauseMinutesText = "9999";
    state.pauseSecondsText = "59";
    EXPECT_EQ(buildNew(state)->value, 599999);

    // Manual and audio steps store 0 whatever the hidden count-in field holds.
    state.valueText = "12";
    state.type = SetlistTransitionStepType::manual;
    EXPECT_EQ(buildNew(state), fresh(SetlistTransitionStepType::manual, 0, std::nullopt));

    state.type = SetlistTransitionStepType::audio;
    state.audioCueType = AudioCueType::voice;
    CueEditorState cue;
    cue.voiceText = "  Next song ";
    cue.selectedVoiceIdentifier = "en-1";
    cue.customFilePath = "/storage/a.wav";
    EXPECT_EQ(buildNew(state, cue)->audioCue,
              (AudioCue{.type = AudioCueType::voice, .voiceText = "Next song", .voiceIdentifier = "en-1"}));

    state.audioCueType = AudioCueType::customFile;
    cue.customFileDisplayName = "  ";
    EXPECT_EQ(buildNew(state, cue)->audioCue,
              (AudioCue{.type = AudioCueType::customFile, .customFilePath = "/storage/a.wav"}));
    cue.customFilePath = " ";
    EXPECT_TRUE(TransitionStepFormValidator::customFileMissing(state, cue));
    EXPECT_FALSE(buildNew(state, cue));
}

// The factory is nullptr because an edited step keeps its id "old". Switching to a tone drops the
// file fields but keeps volume 40.
TEST(TransitionStepFormValidatorTest, EditedStepsKeepIdAndCueVolume) {
    const SetlistTransitionStep edited{"old", SetlistTransitionStepType::audio, 0,
                                       AudioCue{.type = AudioCueType::customFile, .customFilePath = "/storage/x.wav",
                                                .customFileDisplayName = "x.wav", .volumePercent = 40}};
    auto state = TransitionStepDialogState::start(edited);
    state.audioCueType = AudioCueType::highPulse;
    const auto step = TransitionStepFormValidator::build(state, CueEditorState::start(edited.audioCue), edited, nullptr);
    EXPECT_EQ(step, (SetlistTransitionStep{"old", SetlistTransitionStepType::audio, 0,
                                           AudioCue{.type = AudioCueType::highPulse, .volumePercent = 40}}));
}

// A pause of 90 s opens as 1 minute 30 seconds, and its count-in text keeps 90. Audio steps open
// with count-in "0". A cue editor built from a voice cue starts with the voice list loading.
TEST(TransitionStepDialogStateTest, StartValues) {
    const auto fresh = TransitionStepDialogState::start(std::nullopt);
    EXPECT_EQ(fresh.type, SetlistTransitionStepType::countInBars);
    EXPECT_EQ(fresh.audioCueType, AudioCueType::highPulse);
    EXPECT_EQ(fresh.valueText, "1");
    EXPECT_EQ(fresh.pauseMinutesText, "0");
    EXPECT_EQ(fresh.pauseSecondsText, "0");

    const auto pause = TransitionStepDialogState::start(
        SetlistTransitionStep{"p", SetlistTransitionStepType::pauseTimer, 90, std::nullopt});
    EXPECT_EQ(pause.pauseMinutesText, "1");
    EXPECT_EQ(pause.pauseSecondsText, "30");
    EXPECT_EQ(pause.valueText, "90");  // switching to count-in starts at 90

    const SetlistTransitionStep voiceStep{
        "v", SetlistTransitionStepType::audio, 0,
        AudioCue{.type = AudioCueType::voice, .voiceText = "Go", .voiceIdentifier = "de-2"}};
    const auto voice = TransitionStepDialogState::start(voiceStep);
    EXPECT_EQ(voice.audioCueType, AudioCueType::voice);
    EXPECT_EQ(voice.valueText, "0");
    EXPECT_EQ(voice.pauseMinutesText, "0");
    const auto voiceCue = CueEditorState::start(voiceStep.audioCue);
    EXPECT_EQ(voiceCue.voiceText, "Go");
    EXPECT_EQ(voiceCue.selectedVoiceIdentifier, "de-2");
    EXPECT_TRUE(voiceCue.isLoadingVoices);
}
