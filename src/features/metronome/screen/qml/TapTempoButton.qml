import QtQuick
import Orvanta.Widgets

// The round TAP button and its feedback ring. The curves come from the view model; this file only
// runs the two progress values and binds the drawn scale and opacity to them.
Item {
    id: root

    property QtObject viewModel: null
    property real pressProgress: 0
    property real feedbackProgress: 0
    property bool detected: false

    objectName: "tap-tempo-button"
    implicitWidth: 72
    implicitHeight: 72
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "Tap tempo"

    function tap() {
        detected = viewModel.tap()
        feedback.restart()
    }

    NumberAnimation {
        id: press
        target: root
        property: "pressProgress"
    }
    function runPress(to) {
        press.stop()
        press.to = to
        press.duration = Math.abs(to - pressProgress) * viewModel.tapPressMs
        press.start()
    }

    NumberAnimation {
        id: feedback
        target: root
        property: "feedbackProgress"
        from: 0
        to: 1
        duration: root.viewModel.tapFeedbackMs
        onStopped: root.feedbackProgress = 0
    }

    Item {
        objectName: "tap-tempo-feedback-ring"
        anchors.fill: parent
        visible: root.viewModel.feedbackVisible(root.feedbackProgress)
        scale: root.viewModel.feedbackScale(root.feedbackProgress, root.detected)
        opacity: root.viewModel.feedbackOpacity(root.feedbackProgress, root.detected)

        OVShadow {
            objectName: "tapFeedbackGlow"
            anchors.fill: parent
            radius: width / 2
            color: Theme.accent
            blur: root.viewModel.feedbackGlowBlur(root.detected)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
        }
    }

    Rectangle {
        objectName: "tapCircle"
        anchors.fill: parent
        radius: width / 2
        scale: root.viewModel.pressScale(root.pressProgress)
        color: Theme.surface
        border.width: 2
        border.color: Theme.accent

        OVText {
            anchors.centerIn: parent
            text: "TAP"
            textStyle: Theme.labelLarge
            color: Theme.text
        }
    }

    TapHandler {
        onPressedChanged: root.runPress(pressed ? 1 : 0)
        onTapped: root.tap()
    }
    Keys.onPressed: (event) => {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            root.tap()
            event.accepted = true
        }
    }
}
