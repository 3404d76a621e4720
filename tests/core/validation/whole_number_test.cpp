/*
 * Pins down parseWholeNumber. Surrounding whitespace and one leading sign are accepted, and
 * anything else that is not plain ASCII decimal digits gives no value. Values beyond the long long
 * range saturate at its limits instead of failing.
 */
#include "core/validation/whole_number.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvanta;

TEST(WholeNumberTest, ReadsDecimalIntegersOnly) {
    const struct {
        QString text;
        std::optional<long long> expected;
    } cases[] = {
        {"42", 42},
        {"  7 ", 7},
        {"-1", -1},
        {"+3", 3},
        {"0", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"2.5", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {QString::fromUtf8("\u0663"), std::nullopt},  // an Arabic-Indic three
        {"1000000000000", 1000000000000LL},
        {"99999999999999999999999", std::numeric_limits<long long>::max()},
        {"-99999999999999999999999", std::numeric_limits<long long>::min()},
    };
    // The text is streamed so a failing case names its input.
    for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.expected) << c.text.toStdString();
}
