#pragma once

#include <QString>

#include <optional>

namespace orvanta {

// The one check of a whole-number form field, shared by the song editor's form and its dialogs.
// Gives "<label> must be a number", "<label> must be at least <minimum>" or, with a maximum,
// "<label> must be at most <maximum>"; none when the text passes. Reads the text with
// parseWholeNumber, so a number beyond the int range counts as above any maximum.
std::optional<QString> validateIntField(const QString& value, const QString& label, int minimum,
                                        std::optional<int> maximum = std::nullopt);

// The field as an int when it passes the check above (with the same limits) and fits an int, else
// none.
std::optional<int> intFieldValue(const QString& value, int minimum, std::optional<int> maximum = std::nullopt);

}  // namespace orvanta
