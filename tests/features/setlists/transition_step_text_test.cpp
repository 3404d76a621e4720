/*
 * Tests the title and subtitle that TransitionStepText gives each step type, and its mm:ss pause
 * format.
 */
#include "features/setlists/transition_step_text.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Builds an audio step around the given cue, or around none.
SetlistTransitionStep audio(std::optional<AudioCue> cue) {
    return {"s", SetlistTransitionStepType::audio, 0, std::move(cue)};
}

}  // namespace

// Count-in always says "bars", even for 1. Voice text is shown as given, markup included. A custom
// file shows its display name, falls back to the path when the name is empty, and shows nothing
// after the colon when both are empty.
TEST(TransitionStepTextTest, TitlesAndSubtitlesByType) {
    const struct {
        SetlistTransitionStep step;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {{"s", SetlistTransitionStepType::countInBars, 1, {}}, "Count-in bars", "1 bars"},
        {{"s", SetlistTransitionStepType::countInBars, 4, {}}, "Count-in bars", "4 bars"},
        {{"s", SetlistTransitionStepType::pauseTimer, 90, {}}, "Pause timer", "01:30"},
        {{"s", SetlistTransitionStepType::manual, 0, {}}, "Manual wait", "Wait for manual continue"},
        {audio(std::nullopt), "Audio cue", "No audio cue"},
        {audio(AudioCue{.type = AudioCueType::lowPulse}), "Audio cue", "Low pulse"},
        {audio(AudioCue{.type = AudioCueType::intervalSignal}), "Audio cue", "Interval signal"},
        {audio(AudioCue{.type = AudioCueType::voice, .voiceText = "<b>Next</b>"}), "Audio cue", "Voice: <b>Next</b>"},
        {audio(AudioCue{.type = AudioCueType::voice}), "Audio cue", "Voice: "},
        {audio(AudioCue{.type = AudioCueType::customFile, .customFilePath = "/a/b.wav", .customFileDisplayName = "b.wav"}),
         "Audio cue", "Custom file: b.wav"},
        {audio(AudioCue{.type = AudioCueType::customFile, .customFilePath = "/a/b.wav", .customFileDisplayName = ""}),
         "Audio cue", "Custom file: /a/b.wav"},
        {audio(AudioCue{.type = AudioCueType::customFile}), "Audio cue", "Custom file: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransitionStepText::title(c.step), c.title);
        EXPECT_EQ(TransitionStepText::subtitle(c.step), c.subtitle);
    }
}

// Both parts are zero-padded to two digits, but the minutes grow past 99: 6000 s gives "100:00"
// and 599999 s gives "9999:59".
TEST(TransitionStepTextTest, PauseTimerPadsMinutesToTwoDigitsAndMore) {
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {59, "00:59"}, {75, "01:15"},
                                                 {600, "10:00"}, {6000, "100:00"}, {599999, "9999:59"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TransitionStepText::formatPauseTimer(seconds), text);
}
