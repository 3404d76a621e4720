/*
 * Drives SetlistWriteValidator through a table of setlists, each built with a single step or with
 * a changed title, and checks that the validator either accepts the setlist or throws an argument
 * error with the expected field name, message and reported value. The cases walk the bounds of
 * each step type. Count-in bars run from 1 to 999, pause timers start at 0, and manual steps take
 * any value. An audio cue is allowed only on audio steps and is required by them.
 */
#include "core/validation/setlist_write_validator.h"

#include "expect_argument_error.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::ExpectedArgumentError;
using testing::expectArgumentError;

// Builds a one-item setlist whose only step has the id step-1. The cue errors below report that id
// as their value, so it must match the expected strings.
Setlist setlistWithStep(SetlistTransitionStepType type, int value, std::optional<AudioCue> cue = std::nullopt) {
    SetlistTransitionStep step{QStringLiteral("step-1"), type, value, std::move(cue)};
    SetlistItem item;
    item.id = QStringLiteral("item-1");
    item.transitionSteps = {step};
    Setlist setlist;
    setlist.id = QStringLiteral("setlist-1");
    setlist.title = QStringLiteral("Friday");
    setlist.items = {item};
    return setlist;
}

AudioCue cue(AudioCueType type) {
    AudioCue result;
    result.type = type;
    return result;
}

TEST(SetlistWriteValidator, ChecksTitleAndEveryStepByItsType) {
    using T = SetlistTransitionStepType;
    struct Case {
        const char* what;
        Setlist setlist;
        std::optional<ExpectedArgumentError> expected;
    };
    // A whitespace-only title on an otherwise valid setlist isolates the title rule, and the error
    // echoes the raw title, tab included.
    Setlist blank = setlistWithStep(T::manual, 0);
    blank.title = QStringLiteral(" \t");
    // A setlist with no items at all is accepted as long as its title has content.
    Setlist empty;
    empty.title = QStringLiteral("Empty");
    const QString valueName = QStringLiteral("SetlistTransitionStep.value");
    const QString cueName = QStringLiteral("SetlistTransitionStep.audioCue");
    const std::vector<Case> cases{
        {"blank title", blank,
         ExpectedArgumentError{"Setlist.title", "Setlist.title must contain at least 1 non-whitespace character.", " \t"}},
        {"no items", empty, std::nullopt},
        {"count-in of 1", setlistWithStep(T::countInBars, 1), std::nullopt},
        {"count-in of 0", setlistWithStep(T::countInBars, 0),
         ExpectedArgumentError{valueName, "count-in bars must be at least 1.", "0"}},
        {"count-in of 999", setlistWithStep(T::countInBars, 999), std::nullopt},
        {"count-in of 1000", setlistWithStep(T::countInBars, 1000),
         ExpectedArgumentError{valueName, "count-in bars must be at most 999.", "1000"}},
        {"pause of 0", setlistWithStep(T::pauseTimer, 0), std::nullopt},
        {"pause of -1", setlistWithStep(T::pauseTimer, -1),
         ExpectedArgumentError{valueName, "pause timer must not be negative.", "-1"}},
        {"manual with any value", setlistWithStep(T::manual, -7), std::nullopt},
        {"manual with a cue", setlistWithStep(T::manual, 0, cue(AudioCueType::lowPulse)),
         ExpectedArgumentError{cueName, "Only audio transition steps may define an audio cue.", "step-1"}},
        {"audio without a cue", setlistWithStep(T::audio, 0),
         ExpectedArgumentError{cueName, "audio transition steps require an audio cue.", "step-1"}},
        {"audio with a voice cue without text", setlistWithStep(T::audio, 0, cue(AudioCueType::voice)),
         ExpectedArgumentError{"AudioCue.voiceText", "voice cues require voice text.", "null"}},
        {"audio with a tone", setlistWithStep(T::audio, 0, cue(AudioCueType::midPulse)), std::nullopt},
    };
    // A case whose expectation is empty stands for input the validator must accept. Each case gets
    // a fresh validator, and the trace names the case when an expectation fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectArgumentError([&] { SetlistWriteValidator().validate(c.setlist); }, c.expected);
    }
}

}  // namespace
}  // namespace orvanta
