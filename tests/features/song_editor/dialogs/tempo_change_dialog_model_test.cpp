/*
 * Tests TempoChangeDialogModel alone, built from hand-made Inputs, together with the
 * song_tempo_field helpers that clamp stepped and slider tempos. The model starts from an initial
 * change or from the defaults, and it keeps the typed texts apart from the parsed bpm. On save it
 * validates the bar index and BPM, then hands exactly one change to onSaved and closes. After a
 * cancel or a first save, further saves do nothing. Here createTempoChange gives every added
 * change the id "new", while an edited change keeps its own id.
 */
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"

#include "features/song_editor/dialogs/song_tempo_field.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvanta;

namespace {

// Inputs as the song editor gives them for a song at 120 BPM in 4/4 with 16 bars; new changes
// get the id "new".
TempoChangeDialogModel::Inputs songInputs(std::optional<SongTempoChange> initial = std::nullopt) {
    // onSaved is left empty here; the tests that count saves set it on the returned Inputs.
    return {.initialValue = std::move(initial),
            .defaultBpm = 120,
            .defaultBeatsPerBar = 4,
            .defaultBeatUnit = 4,
            .maximumBarIndex = 16,
            .createTempoChange = [](const SongEditorController::TempoChangeArgs& a) {
                return SongTempoChange{"new", a.barIndex, a.bpm, a.beatsPerBar, a.beatUnit};
            }};
}

}  // namespace

TEST(TempoChangeDialogModelTest, StartsFromTheEditedChangeElseTheDefaults) {
    const struct {
        const char* name;
        std::optional<SongTempoChange> initial;
        const char* title;
        TempoChangeDialogState expected;
    } cases[] = {
        {"adding: the song's tempo and meter, empty bar", std::nullopt, "Add tempo change",
         {.barIndexText = "", .bpm = 120, .bpmText = "120", .beatsPerBar = 4, .beatUnit = 4}},
        {"editing: the change's own values whatever the defaults", SongTempoChange{"c1", 5, 90, 6, 8},
         "Edit tempo change", {.barIndexText = "5", .bpm = 90, .bpmText = "90", .beatsPerBar = 6, .beatUnit = 8}},
    };
    // SCOPED_TRACE attaches the case name to every failure reported in this iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempoChangeDialogModel model(songInputs(c.initial));
        EXPECT_EQ(model.state(), c.expected);
        EXPECT_EQ(model.title(), c.title);
    }
}

// Each case edits a fresh model. Save must return true exactly when a change is expected, the
// model must be closed exactly then, and onSaved must have received that single change. A refused
// save keeps the dialog open and sets the field messages, and a case with both fields wrong gets
// both messages at once.
TEST(TempoChangeDialogModelTest, SaveGivesTheChangeOrStaysOpenWithTheFieldsMessages) {
    const struct {
        const char* name;
        std::optional<SongTempoChange> initial;
        int maximumBarIndex;
        std::function<void(TempoChangeDialogModel&)> edit;
        std::optional<SongTempoChange> expected;
        QString barIndexError;
        QString bpmError;
    } cases[] = {
        {"add at bar 9: the defaults and a new id", std::nullopt, 16, [](auto& m) { m.setBarIndexText("9"); },
         SongTempoChange{"new", 9, 120, 4, 4}, "", ""},
        {"edit keeps the id", SongTempoChange{"c1", 5, 90, 6, 8}, 16,
         [](auto& m) {
             // Surrounding spaces are trimmed, so " 7 " parses as bar 7.
             m.setBarIndexText(" 7 ");
             m.setBpmText("100");
             m.setBeatsPerBar(3);
             m.setBeatUnit(4);
         },
         SongTempoChange{"c1", 7, 100, 3, 4}, "", ""},
        {"bar equal to the maximum", std::nullopt, 16, [](auto& m) { m.setBarIndexText("16"); },
         SongTempoChange{"new", 16, 120, 4, 4}, "", ""},
        {"one more than the maximum", std::nullopt, 16, [](auto& m) { m.setBarIndexText("17"); }, std::nullopt,
         "Bar index must be at most 16", ""},
        {"an ending of length 1 takes bar 1", std::nullopt, 1, [](auto& m) { m.setBarIndexText("1"); },
         SongTempoChange{"new", 1, 120, 4, 4}, "", ""},
        {"an ending of length 1 refuses bar 2", std::nullopt, 1, [](auto& m) { m.setBarIndexText("2"); },
         std::nullopt, "Bar index must be at most 1", ""},
        {"empty bar", std::nullopt, 16, [](auto&) {}, std::nullopt, "Bar index must be a number", ""},
        {"bar 0", std::nullopt, 16, [](auto& m) { m.setBarIndexText("0"); }, std::nullopt,
         "Bar index must be at least 1", ""},
        {"bar of 20 digits", std::nullopt, 16, [](auto& m) { m.setBarIndexText("99999999999999999999"); },
         std::nullopt, "Bar index must be at most 16", ""},
        {"tempo 15 typed", std::nullopt, 16,
         [](auto& m) {
             // The bar is valid here, so only the BPM message appears; 15 lies below the 20 to 320
             // range accepted on save.
             m.setBarIndexText("2");
             m.setBpmText("15");
         },
         std::nullopt, "", "BPM must be at least 20"},
        {"tempo 400 typed", std::nullopt, 16,
         [](auto& m) {
             m.setBarIndexText("2");
             m.setBpmText("400");
         },
         std::nullopt, "", "BPM must be at most 320"},
        {"tempo 2.5 typed", std::nullopt, 16,
         [](auto& m) {
             // Only whole numbers are accepted, so 2.5 counts as not a number rather than being
             // rounded.
             m.setBarIndexText("2");
             m.setBpmText("2.5");
         },
         std::nullopt, "", "BPM must be a number"},
        {"both fields at fault", std::nullopt, 16, [](auto& m) { m.setBpmText(""); }, std::nullopt,
         "Bar index must be a number", "BPM must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto inputs = songInputs(c.initial);
        // The bar limit is overridden per case after songInputs and before the model is built; an
        // oversized 20-digit bar reports "at most 16" rather than "a number".
        inputs.maximumBarIndex = c.maximumBarIndex;
        std::vector<SongTempoChange> saved;
        inputs.onSaved = [&](const SongTempoChange& change) { saved.push_back(change); };
        TempoChangeDialogModel model(std::move(inputs));
        c.edit(model);
        EXPECT_EQ(model.save(), c.expected.has_value());
        EXPECT_EQ(model.closed(), c.expected.has_value());
        EXPECT_EQ(model.barIndexError(), c.barIndexError);
        EXPECT_EQ(model.bpmError(), c.bpmError);
        if (c.expected) {
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(saved.front(), *c.expected);
        } else {
            EXPECT_TRUE(saved.empty());
        }
    }
}

TEST(TempoChangeDialogModelTest, TheTempoFollowsOnlyWhatTheTempoControlReports) {
    // setBpmText moves bpm only for in-range whole numbers. Any other text, including scientific
    // notation and a non-ASCII digit, is stored verbatim while bpm keeps its last valid value of
    // 140.
    TempoChangeDialogModel model(songInputs());
    model.setBpmText("140");
    EXPECT_EQ(model.bpm(), 140);
    // Out of range, not a number, intermediate texts: the tempo stays, the text is kept as typed.
    for (const char* text : {"15", "400", "", "1e3", "٣"}) {
        model.setBpmText(text);
        EXPECT_EQ(model.bpm(), 140) << text;
        EXPECT_EQ(model.bpmText(), text);
    }
    // A tempo the control reports (slider, step) is written into the field.
    model.setBpm(88);
    // setBpm works in the opposite direction: the reported value also rewrites the text field.
    EXPECT_EQ(model.bpm(), 88);
    EXPECT_EQ(model.bpmText(), "88");
}

TEST(TempoChangeDialogModelTest, CancelHandsNothingAndASecondSaveNothingMore) {
    int saves = 0;
    auto inputs = songInputs();
    inputs.onSaved = [&](const SongTempoChange&) { ++saves; };
    // A cancelled model refuses to save. A saved model refuses a second save, so onSaved runs once
    // across both models.
    TempoChangeDialogModel cancelled(inputs);
    cancelled.setBarIndexText("3");
    cancelled.cancel();
    EXPECT_FALSE(cancelled.save());

    TempoChangeDialogModel saved(inputs);
    saved.setBarIndexText("3");
    EXPECT_TRUE(saved.save());
    EXPECT_FALSE(saved.save());
    EXPECT_EQ(saves, 1);
}

// steppedTempo clamps current plus step into the range 20 to 320: 21-1 gives 20, 320+1 stays 320,
// the largest int plus one still yields 320, and 5+1 is raised to 20.
TEST(SongTempoFieldTest, StepsAndSliderStayWithinTheRange) {
    const struct {
        int current;
        int step;
        int expected;
    } steps[] = {{20, -1, 20}, {21, -1, 20}, {319, +1, 320}, {320, +1, 320}, {2147483647, +1, 320}, {5, +1, 20}};
    for (const auto& s : steps)
        EXPECT_EQ(song_tempo_field::steppedTempo(s.current, s.step), s.expected) << s.current << " " << s.step;
    const struct {
        double value;
        int expected;
    } slider[] = {{20.0, 20}, {120.49, 120}, {120.5, 121}, {319.6, 320}, {1e9, 320}, {-3.0, 20}};
    // sliderTempo rounds half up and then clamps: 120.49 gives 120, 120.5 gives 121, 1e9 gives 320
    // and -3.0 gives 20.
    for (const auto& s : slider) EXPECT_EQ(song_tempo_field::sliderTempo(s.value), s.expected) << s.value;
}
