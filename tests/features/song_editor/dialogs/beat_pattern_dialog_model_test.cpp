/*
 * Checks the beat_pattern_accents helpers and BeatPatternDialogModel, which keeps one accent per
 * beat of the bar typed in its bar field. The model gets a bar's beat count from beatsPerBarAtBar,
 * which the fixture logs in barsAsked, and it resizes its accent list with those helpers as the
 * bar text changes. save validates the bar and repeat-pass texts and fills the fields' error
 * messages. On success it hands the pattern to onSaved: a new one built by createBeatPattern, or
 * an edited one that keeps its id.
 */
#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"

#include "features/song_editor/dialogs/beat_pattern_accents.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace orvanta;

namespace {

// These shorthands match the letters the chip labels show.
constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;
constexpr auto L = AccentLevel::low;
constexpr auto M = AccentLevel::mute;

// A 32-bar song in 4/4 that turns to 7/8 at bar 9 and to 3/4 at bar 17; new patterns get the id "new".
struct BeatPatternDialogModelTest : ::testing::Test {
    // Holds every bar passed to beatsPerBarAtBar, in order, so tests can see when the model asks
    // for a meter.
    std::vector<int> barsAsked;

    BeatPatternDialogModel::Inputs inputs(std::optional<SongBarBeatPattern> initial = std::nullopt) {
        // Bars up to 32 are valid, and createBeatPattern stamps every new pattern with the id
        // "new".
        return {.initialValue = std::move(initial),
                .maximumBarIndex = 32,
                .createBeatPattern = [](const SongEditorController::BeatPatternArgs& a) {
                    return SongBarBeatPattern{"new", a.barIndex, a.accents, a.subdivision, a.repeatPass};
                },
                .beatsPerBarAtBar = [this](int bar) {
                    barsAsked.push_back(bar);
                    // Bars 9 to 16 give 7 beats, bar 17 and later give 3, and earlier bars give 4;
                    // for example, bar 10 gives 7.
                    return bar >= 17 ? 3 : bar >= 9 ? 7 : 4;
                }};
    }
};

}  // namespace

TEST(BeatPatternAccentsTest, DefaultsResizeAndCycle) {
    using List = std::vector<AccentLevel>;
    const struct {
        int count;
        List expected;
    } defaults[] = {{4, {H, N, N, N}}, {2, {H, N}}, {1, {H}}, {0, {H}}, {-3, {H}}};
    // defaults gives one high beat followed by normal ones; counts below 1 still give a single
    // high beat.
    for (const auto& c : defaults) EXPECT_EQ(beat_pattern_accents::defaults(c.count), c.expected) << c.count;

    const struct {
        const char* name;
        List accents;
        int count;
        List expected;
    } resizes[] = {
        {"count below 1", {L, M, N}, 0, {H}},
        {"same length unchanged", {L, M, N}, 3, {L, M, N}},
        {"fewer keeps the first", {L, M, N, H}, 2, {L, M}},
        {"more appends normal", {L, M}, 4, {L, M, N, N}},
        {"from empty: high first", {}, 3, {H, N, N}},
    };
    // resized keeps the leading accents, pads with normal, and starts an empty list with high.
    for (const auto& c : resizes)
        EXPECT_EQ(beat_pattern_accents::resized(c.accents, c.count), c.expected) << c.name;

    List accents{H, N};
    // cycled steps one accent through high, normal, low, mute and back to high; an index outside
    // the list returns the list unchanged.
    const List expectedFirst[] = {{N, N}, {L, N}, {M, N}, {H, N}};
    for (const auto& expected : expectedFirst) {
        accents = beat_pattern_accents::cycled(accents, 0);
        EXPECT_EQ(accents, expected);
    }
    EXPECT_EQ(beat_pattern_accents::cycled(accents, 2), accents);
    EXPECT_EQ(beat_pattern_accents::cycled(accents, -1), accents);
}

TEST_F(BeatPatternDialogModelTest, AddingShowsTheBeatsOfBarOneAndTheChipsCycle) {
    BeatPatternDialogModel model(inputs());
    EXPECT_EQ(model.title(), "Add beat pattern");
    // A new dialog asks once, for bar 1, and shows its four beats.
    EXPECT_EQ(barsAsked, std::vector<int>{1});
    EXPECT_EQ(model.chipLabels(), (QStringList{"Beat 1: H", "Beat 2: N", "Beat 3: N", "Beat 4: N"}));
    for (const auto& chip : model.chips()) EXPECT_TRUE(chip.toMap().value("selected").toBool());

    const struct {
        const char* label;
        bool selected;
    } taps[] = {{"Beat 1: N", true}, {"Beat 1: L", true}, {"Beat 1: M", false}, {"Beat 1: H", true}};
    // A chip is selected unless its accent is mute.
    for (const auto& tap : taps) {
        model.cycleAccent(0);
        const auto first = model.chips().front().toMap();
        EXPECT_EQ(first.value("label").toString(), tap.label);
        EXPECT_EQ(first.value("selected").toBool(), tap.selected);
    }
}

TEST_F(BeatPatternDialogModelTest, TheAccentsFollowTheTypedBarsBeats) {
    BeatPatternDialogModel model(inputs());
    model.cycleAccent(1);  // H L N N
    // Empty or unparsable text, such as "1e3", falls back to bar 1's four beats. Text past the int
    // range yields three beats, the meter of the song's last bars.
    const struct {
        const char* name;
        const char* text;
        std::vector<AccentLevel> expected;
    } steps[] = {
        {"a bar in 7/8: three more, normal", "9", {H, L, N, N, N, N, N}},
        {"a bar in 3/4: the first three", "17", {H, L, N}},
        {"back in 7/8: the lost ones come back normal", "10", {H, L, N, N, N, N, N}},
        {"cleared: the beats at bar 1", "", {H, L, N, N}},
        {"not a number: the beats at bar 1", "1e3", {H, L, N, N}},
        {"beyond the int range asks for a bar in the song's last meter", "99999999999999999999", {H, L, N}},
    };
    for (const auto& step : steps) {
        model.setBarIndexText(step.text);
        EXPECT_EQ(model.state().accents, step.expected) << step.name;
    }
}

TEST_F(BeatPatternDialogModelTest, EditingShowsTheStoredAccentsUntilTheBarTextChanges) {
    // A stored 4-beat pattern at bar 17, which is now in 3/4.
    BeatPatternDialogModel model(inputs(SongBarBeatPattern{"p1", 17, {H, L, L, M}, Subdivision::three, 2}));
    EXPECT_EQ(model.title(), "Edit beat pattern");
    // Opening an edit asks for no meter, so a stored four-beat pattern shows four chips even
    // though bar 17 now has three.
    EXPECT_TRUE(barsAsked.empty());
    EXPECT_EQ(model.chipLabels().size(), 4);
    EXPECT_EQ(model.barIndexText(), "17");
    EXPECT_EQ(model.repeatPassText(), "2");
    // Subdivision::three is shown as "+2", the same entry that chooseSubdivision(2) selects below.
    EXPECT_EQ(model.subdivisionLabels()[model.subdivisionIndex()], "+2");
    model.setBarIndexText("1");  // an intermediate text while retyping 17
    // Bar 1 has four beats, so the four stored accents stay as they are.
    EXPECT_EQ(model.state().accents, (std::vector{H, L, L, M}));
    model.setBarIndexText("17");
    // Typing 17 again resizes the list to that bar's three beats, dropping the last accent.
    EXPECT_EQ(model.state().accents, (std::vector{H, L, L}));
    // Clearing an edited pattern's bar asks for the pattern's own bar.
    model.setBarIndexText("");
    EXPECT_EQ(barsAsked.back(), 17);
}

TEST_F(BeatPatternDialogModelTest, SaveGivesThePatternOrStaysOpenWithTheFieldsMessages) {
    // A blank pass text is read as no pass, and a space-padded one as its number. An edit that
    // clears the pass drops it, and cycling mute gives high. The pass must be a whole number from
    // 1 to 10000, and an empty bar and a bad pass are both reported from one save.
    const struct {
        const char* name;
        std::optional<SongBarBeatPattern> initial;
        std::function<void(BeatPatternDialogModel&)> edit;
        std::optional<SongBarBeatPattern> expected;
        QString barIndexError;
        QString repeatPassError;
    } cases[] = {
        {"add without pass", std::nullopt, [](auto& m) { m.setBarIndexText("3"); },
         SongBarBeatPattern{"new", 3, {H, N, N, N}, Subdivision::one, std::nullopt}, "", ""},
        {"a blank pass is no pass", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("3");
             m.setRepeatPassText("   ");
         },
         SongBarBeatPattern{"new", 3, {H, N, N, N}, Subdivision::one, std::nullopt}, "", ""},
        {"+2 saves three pulses, pass 2", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("3");
             m.setRepeatPassText(" 2");
             m.chooseSubdivision(2);
         },
         SongBarBeatPattern{"new", 3, {H, N, N, N}, Subdivision::three, 2}, "", ""},
        {"edit keeps the id", SongBarBeatPattern{"p1", 5, {H, M}, Subdivision::two, 3},
         [](auto& m) {
             m.setRepeatPassText("");
             m.cycleAccent(1);
         },
         SongBarBeatPattern{"p1", 5, {H, H}, Subdivision::two, std::nullopt}, "", ""},
        {"pass 0", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("3");
             m.setRepeatPassText("0");
         },
         std::nullopt, "", "Repeat pass must be at least 1"},
        {"pass above the limit", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("3");
             m.setRepeatPassText("10001");
         },
         std::nullopt, "", "Repeat pass must be at most 10000"},
        {"pass not a number", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("3");
             m.setRepeatPassText("2.5");
         },
         std::nullopt, "", "Repeat pass must be a number"},
        {"bar beyond the song", std::nullopt, [](auto& m) { m.setBarIndexText("33"); }, std::nullopt,
         "Bar index must be at most 32", ""},
        {"bar empty and pass 0", std::nullopt, [](auto& m) { m.setRepeatPassText("0"); }, std::nullopt,
         "Bar index must be a number", "Repeat pass must be at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto given = inputs(c.initial);
        std::vector<SongBarBeatPattern> saved;
        given.onSaved = [&](const SongBarBeatPattern& pattern) { saved.push_back(pattern); };
        BeatPatternDialogModel model(std::move(given));
        c.edit(model);
        // In each case save returns whether onSaved received exactly one pattern.
        EXPECT_EQ(model.save(), c.expected.has_value());
        EXPECT_EQ(model.barIndexError(), c.barIndexError);
        EXPECT_EQ(model.repeatPassError(), c.repeatPassError);
        if (c.expected) {
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(saved.front(), *c.expected);
        } else {
            EXPECT_TRUE(saved.empty());
        }
    }
}
