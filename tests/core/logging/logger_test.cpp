/*
 * Checks how Logger formats records and how the root level filters them, through a
 * CapturingLogSink that collects what is logged while it exists. A line reads "LEVEL [logger]
 * message", and an attached error adds an indented "Error:" line. A SEVERE record with an error
 * also carries a non-empty stack trace on the lines after that.
 */
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(Logger, FormatsLevelLoggerMessageAndAttachedError) {
    CapturingLogSink sink;
    const Logger log("SoLoudAudioEngine");
    log.warning("Failed to play click.", StateError("Audio engine is not initialized."));
    log.info("Started.");
    ASSERT_EQ(sink.lines().size(), 2);
    EXPECT_EQ(sink.lines()[0], "WARNING [SoLoudAudioEngine] Failed to play click.\n  Error: Audio engine is not initialized.");
    EXPECT_EQ(sink.lines()[1], "INFO [SoLoudAudioEngine] Started.");
}

TEST(Logger, RootLevelFiltersFineRecordsByDefault) {
    CapturingLogSink sink;
    const Logger log("Area");
    log.fine("hidden");
    EXPECT_TRUE(sink.records().empty());
    Logging::setRootLevel(LogLevel::Fine);
    log.fine("shown");
    // Resetting to Info restores the default filtering that the first half of this test relies on.
    Logging::setRootLevel(LogLevel::Info);
    ASSERT_EQ(sink.records().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "FINE [Area] shown");
}

TEST(Logger, SevereWithErrorCarriesAStackTraceOnItsOwnLine) {
    CapturingLogSink sink;
    Logger("Async").severe("Unhandled async error.", std::runtime_error("boom"));
    const auto records = sink.records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(records[0].stackTrace.has_value());
    EXPECT_FALSE(records[0].stackTrace->isEmpty());
    EXPECT_TRUE(records[0].formatted().startsWith("SEVERE [Async] Unhandled async error.\n  Error: boom\n#0 "));
}
