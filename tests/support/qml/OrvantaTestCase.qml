import QtQuick
import QtTest
import Orvanta.Testing

// The TestCase of every Orvanta QML test: any warning (a binding or type error, a failed lookup,
// console.warn) fails the test function it happens in, and a warning while the file was loading
// fails initTestCase. Expected warnings are declared with ignoreWarning() as usual. After
// cleanupTestCase the images the file's items showed are let go while the window still draws, so
// the software renderer frees their textures before the window goes (see ImageCache).
TestCase {
    id: orvantaCase
    when: windowShown

    // Runs every step of the test run (initTestCase, init, each test, cleanup, ...). Arming the
    // failure here rather than in init() keeps it armed whatever init() a test file defines.
    function qtest_runInternal(prop, arg) {
        if (prop === "initTestCase") {
            const loadWarnings = Fakes.takeLoadWarnings()
            if (loadWarnings.length > 0)
                qtest_results.fail("Warnings while loading: " + loadWarnings.join("\n"), "", 0)
        }
        failOnWarning(/.?/)
        try {
            qtest_testCaseResult = orvantaCase[prop](arg)
        } catch (e) {
            qtest_testCaseResult = []
            if (e.message.indexOf("QtQuickTest::") != 0)
                qtest_results.fail("Uncaught exception: " + e.message, e.fileName, e.lineNumber)
        }
        if (prop === "cleanupTestCase") {
            ImageCache.release(orvantaCase)
            waitForRendering(orvantaCase)
        }
        return !qtest_results.failed
    }
}
