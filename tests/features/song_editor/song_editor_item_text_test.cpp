/*
 * Checks the one-line title and subtitle the song editor gives each kind of song item: loops, song
 * events, bar beat patterns and linked audio. Each row of the table pairs a name with a lambda
 * that builds the item and formats it, plus the exact string expected. Every case runs under its
 * name, so a failure shows which one broke.
 */
#include "features/song_editor/song_editor_item_text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvanta;

namespace {

// Builds an alternative ending that is one bar long. Only the count of endings reaches the loop
// subtitle, so the id and pass just keep the endings distinct.
SongLoopAlternativeEnding ending(const QString& id, int pass) {
    SongLoopAlternativeEnding e;
    e.id = id;
    e.repeatPass = pass;
    e.lengthBars = 1;
    return e;
}

}  // namespace

// The expected strings pin the formats. A loop title is "Bars start-end", so fields 5 and 8 give
// "Bars 5-8". A repeat count is printed as stored, even "1 repeats". An event title joins the name
// and "Bar n" and keeps markup as literal text.
TEST(SongEditorItemTextTest, TitlesAndSubtitlesOfEveryKind) {
    // Only the voice case captures this cue, by reference. It outlives the loop that calls the
    // lambdas.
    const AudioCue voice{.type = AudioCueType::voice, .voiceText = QStringLiteral("Verse")};
    const struct {
        const char* name;
        // A std::function lets each case build its item at call time inside the loop instead of
        // when the table is built.
        std::function<QString()> text;
        QString expected;
    } cases[] = {
        {"loop title", [] { return SongEditorItemText::title(SongLoop{"l", 5, 8, 1, {}}); }, "Bars 5-8"},
        {"one repeat is shown as stored", [] { return SongEditorItemText::subtitle(SongLoop{"l", 1, 2, 1, {}}); },
         "1 repeats"},
        {"loop with endings",
         [] { return SongEditorItemText::subtitle(SongLoop{"l", 1, 4, 3, {ending("a", 1), ending("b", 2)}}); },
         "3 repeats · 2 alternative endings"},
        {"event title", [] { return SongEditorItemText::title(SongEvent{"e", 9, "Verse", std::nullopt, 0}); },
         "Verse · Bar 9"},
        {"event title keeps markup literal",
         [] { return SongEditorItemText::title(SongEvent{"e", 2, "<b>x</b>", std::nullopt, 0}); }, "<b>x</b> · Bar 2"},
        {"event without cue", [] { return SongEditorItemText::subtitle(SongEvent{"e", 9, "Verse", std::nullopt, 0}); },
         "No audio cue"},
        {"voice cue", [&] { return SongEditorItemText::subtitle(SongEvent{"e", 9, "Verse", voice, 2}); },
         "Voice · 2 bars before"},
        {"tone cue at the bar",
         [] {
             // A cue at offset 0 still prints "0 bars before". The bar count is shown even when it
             // is zero.
             return SongEditorItemText::subtitle(
                 SongEvent{"e", 1, "Go", AudioCue{.type = AudioCueType::highPulse}, 0});
         },
         "High pulse · 0 bars before"},
        {"pattern title",
         [] { return SongEditorItemText::title(SongBarBeatPattern{"p", 17, {}, Subdivision::one, std::nullopt}); },
         "Bar 17"},
        {"pattern every pass",
         [] {
             // Accents print as initials H, N, L and M. Subdivision::one reads "Off subdivision",
             // and a pattern with no pass (nullopt) gets no pass part.
             return SongEditorItemText::subtitle(SongBarBeatPattern{
                 "p", 1, {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal},
                 Subdivision::one, std::nullopt});
         },
         "Off subdivision · H N N N"},
        {"pattern on one pass",
         [] {
             // Subdivision::two reads "+1 subdivision", and pass 2 appends "· Pass 2" after the
             // accents.
             return SongEditorItemText::subtitle(SongBarBeatPattern{
                 "p", 1, {AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::mute},
                 Subdivision::two, 2});
         },
         "+1 subdivision · H N L M · Pass 2"},
        {"linked audio off in live",
         [] { return SongEditorItemText::subtitle(LinkedAudioFile{"/a.wav", "a.wav", 1500, 100, false}); },
         "Offset 1500ms · Live playback Disabled"},
        {"linked audio on in live, negative offset",
         [] { return SongEditorItemText::subtitle(LinkedAudioFile{"/a.wav", "a.wav", -20, 70, true}); },
         "Offset -20ms · Live playback Enabled"},
    };
    // SCOPED_TRACE attaches the case name to any failed EXPECT_EQ in this iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text(), c.expected);
    }
}
