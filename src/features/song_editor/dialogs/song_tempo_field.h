#pragma once

#include <QString>

#include <optional>

namespace orvanta {

// The rules of the song editor's tempo control (the form's start tempo and the tempo-change
// dialog's tempo): a slider and step buttons over 20..320 and a "BPM" field that reports only
// whole numbers within that range.
namespace song_tempo_field {

constexpr int minimum = 20;
constexpr int maximum = 320;

// The tempo a typed text reports, none for any other text (the tempo then stays).
std::optional<int> reportedTempo(const QString& text);
// The field's check: "BPM must be a number", "BPM must be at least 20", "BPM must be at most 320".
std::optional<QString> check(const QString& text);
// A step button's tempo: current + step, kept within 20..320.
int steppedTempo(int current, int step);
// The slider's position as a tempo: rounded half away from zero, kept within 20..320.
int sliderTempo(double value);

}  // namespace song_tempo_field

}  // namespace orvanta
