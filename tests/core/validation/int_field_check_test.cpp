/*
 * Checks validateIntField and intFieldValue together on the same text, with minimum 1 and an
 * optional maximum: the first returns the message shown for bad input or none, the second the
 * parsed value or none. Surrounding spaces, a plus sign and leading zeros are accepted; exponents,
 * decimals, non-ASCII digits and blank text are not numbers.
 */
#include "core/validation/int_field_check.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// The case with no maximum shows that message and value need not pair: text beyond the int range
// raises no message yet yields no value.
struct IntFieldCase {
    const char* text;
    std::optional<int> maximum;
    std::optional<QString> message;
    std::optional<int> value;
};

TEST(IntFieldCheck, GivesTheSharedMessagesAndTheValue) {
    const std::optional<QString> none;
    const IntFieldCase cases[] = {
        {" 12 ", 10000, none, 12},
        {"+5", 10000, none, 5},
        {"03", 10000, none, 3},
        {"-1", 10000, QStringLiteral("End bar must be at least 1"), std::nullopt},
        {"0", 10000, QStringLiteral("End bar must be at least 1"), std::nullopt},
        {"10000", 10000, none, 10000},
        {"10001", 10000, QStringLiteral("End bar must be at most 10000"), std::nullopt},
        {"1e3", 10000, QStringLiteral("End bar must be a number"), std::nullopt},
        {"2.5", 10000, QStringLiteral("End bar must be a number"), std::nullopt},
        {"\u0663", 10000, QStringLiteral("End bar must be a number"), std::nullopt},
        {"", 10000, QStringLiteral("End bar must be a number"), std::nullopt},
        {"   ", 10000, QStringLiteral("End bar must be a number"), std::nullopt},
        // Beyond the int range, and beyond 64 bits, the number reads as too large, never wraps.
        {"4294967297", 10000, QStringLiteral("End bar must be at most 10000"), std::nullopt},
        {"99999999999999999999", 10000, QStringLiteral("End bar must be at most 10000"), std::nullopt},
        {"99999999999999999999", std::nullopt, none, std::nullopt},
        {"-99999999999999999999", std::nullopt, QStringLiteral("End bar must be at least 1"), std::nullopt},
    };
    for (const IntFieldCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // "End bar" is the field label, and it opens every message.
        EXPECT_EQ(validateIntField(text, QStringLiteral("End bar"), 1, c.maximum), c.message) << c.text;
        EXPECT_EQ(intFieldValue(text, 1, c.maximum), c.value) << c.text;
    }
}

}  // namespace
}  // namespace orvanta
