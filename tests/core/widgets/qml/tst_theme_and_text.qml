import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets

Item {
    id: scene
    width: 400
    height: 300

    OrvantaTestCase {
        id: testCase
        name: "ThemeAndText"
        when: windowShown

        Component {
            id: textComponent
            OVText {}
        }

        function test_appThemeIsTheThemeSingleton() {
            compare(AppTheme.dark, Theme)
            compare(Theme.accent, Qt.color("#9B5DFF"))
            compare(Theme.success, Qt.color("#4ADE80"))
            compare(Theme.labelLarge.font.pixelSize, 15)
        }

        function test_markupShowsLiterallyOnOneLine() {
            const text = createTemporaryObject(textComponent, scene, {
                width: 200, text: "<b>bold</b> <img src='x.png'>" + "x".repeat(10000)
            })
            compare(text.textFormat, Text.PlainText)
            compare(text.lineCount, 1)
            verify(text.truncated)
        }
    }
}
