/*
 * Checks how each error kind renders its text: an ArgumentError joins its name, message and value,
 * the other kinds show only their message, and errorText reads a plain standard exception, a
 * captured exception pointer and an empty pointer alike.
 */
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(OrvantaError, ArgumentErrorTextNamesArgumentMessageAndValue) {
    const ArgumentError error("Song.startBpm", "must be between 20 and 320", 400);
    EXPECT_EQ(error.text(), "Song.startBpm: must be between 20 and 320 (value: 400)");
    EXPECT_EQ(error.name(), "Song.startBpm");
    EXPECT_EQ(error.message(), "must be between 20 and 320");
    EXPECT_EQ(error.valueText(), "400");
    EXPECT_STREQ(error.what(), "Song.startBpm: must be between 20 and 320 (value: 400)");
}

// With an empty name the text drops the "name: " prefix but still adds the value in parentheses.
TEST(OrvantaError, ArgumentErrorWithoutANameLeadsWithItsMessage) {
    EXPECT_EQ(ArgumentError("", "Beatmap entries must be sequential.", 4).text(),
              "Beatmap entries must be sequential. (value: 4)");
}

TEST(OrvantaError, OtherKindsShowTheirMessageAlone) {
    EXPECT_EQ(StateError("Audio engine is not initialized.").text(), "Audio engine is not initialized.");
    EXPECT_EQ(FormatError("title must be a string.").text(), "title must be a string.");
    EXPECT_EQ(IoError("disk full").text(), "disk full");
}

TEST(OrvantaError, ErrorTextOfForeignAndCaughtErrors) {
    EXPECT_EQ(errorText(std::runtime_error("boom")), "boom");
    // A QString value is shown as it stands, with no quotes, just as the integer 400 is.
    EXPECT_EQ(errorText(std::make_exception_ptr(ArgumentError("name", "bad", QStringLiteral("x")))),
              "name: bad (value: x)");
    // An empty exception pointer gives empty text rather than throwing.
    EXPECT_EQ(errorText(std::exception_ptr{}), "");
}
