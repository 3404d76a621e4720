#pragma once

#include <QString>

#include <optional>

namespace orvanta {

// Reads a form field as a whole number: white space around it is ignored, an optional sign, then
// ASCII digits only (no decimals, no other scripts' digits). Numbers beyond 64 bits saturate, so a
// huge entry still reads as a number too large rather than as no number.
std::optional<long long> parseWholeNumber(const QString& text);

}  // namespace orvanta
