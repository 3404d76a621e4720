import QtQuick
import QtTest
import Orvanta.Shell
import Orvanta.Testing

// The failure page says plainly that audio is missing and shows the error's own text literally.
OrvantaTestCase {
    id: testCase
    name: "AudioInitFailedPage"
    when: windowShown
    width: 1280
    height: 800

    Component {
        id: pageComponent
        AudioInitFailedPage { anchors.fill: parent }
    }

    function test_textsAndLiteralError_data() {
        return [
            { tag: "plain", error: "No audio device." },
            { tag: "markup", error: "<b>bold</b> <img src=\"http://example.invalid/x.png\"> &amp;" },
            { tag: "long", error: "x ".repeat(2000) },
        ]
    }

    function test_textsAndLiteralError(data) {
        const page = createTemporaryObject(pageComponent, testCase, { errorText: data.error })
        compare(findChild(page, "audioFailureTitle").text, "Audio Unavailable")
        compare(findChild(page, "audioFailureMessage").text,
                "Orvanta could not start the audio engine.\nPlease restart the app.")
        const error = findChild(page, "audioFailureError")
        compare(error.text, data.error)
        compare(error.textFormat, Text.PlainText)
        verify(error.width <= 560)
        verify(findChild(page, "audioFailureIcon"))
    }
}
