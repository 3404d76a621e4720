#include "app/orvanta_application.h"

#include <gtest/gtest.h>

// The frame's tests run on the application object itself (offscreen), so its event-handler
// catch-all and the QML engine are those of the application.
int main(int argc, char** argv) {
    orvanta::OrvantaApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
