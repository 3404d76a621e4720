/*
 * Builds the QML test runner's main, with QmlTestSetup receiving its setup hooks.
 */
#include "support/qml/qml_test_setup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(orvanta_qml_tests, orvanta::testing::QmlTestSetup)
