#pragma once

#include "features/live/live_controller_rig.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orvanta::testing {

// The rig, with pulses that must be there.
struct LiveFixture : LiveControllerRig {
    ~LiveFixture() {
        controller.reset();
        settle();
        // File reads still on a worker hand their answers back through the real loop; let them,
        // so no preload task outlives the test.
        runLoopFor(std::chrono::milliseconds(20));
    }

    void pulses(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(pulse()) << "no pulse pending at " << i;
    }
};

// Compares a trace with its golden lines; on a difference prints the whole trace as it is, one quoted
// line each, so that a reviewed change can replace the golden lines.
inline void expectTrace(const QStringList& actual, const QStringList& golden) {
    if (actual == golden) return;
    std::string text;
    for (const auto& line : actual) text += "        \"" + line.toStdString() + "\",\n";
    ADD_FAILURE() << "trace differs; it was:\n" << text;
}

}  // namespace orvanta::testing
