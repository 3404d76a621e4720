#include "capture_audio.h"
#include "support/qml/qml_test_setup.h"

#include <QtQuickTest>

// The live screen's capture check: the QML test runner with the application's audio engine on the
// capture mixer (see useCaptureAudio), one registry per test file.
int main(int argc, char** argv) {
    orvanta::testing::QmlTestSetup setup(orvanta::testing::useCaptureAudio);
    return quick_test_main_with_setup(argc, argv, "orvanta_live_capture_qml_tests", nullptr, &setup);
}
