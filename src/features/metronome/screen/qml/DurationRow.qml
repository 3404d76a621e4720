import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Minutes and seconds of one duration. A field commits on Enter and when it loses focus: its text is
// read by the view model's rule, written back, handed to its action, and then both fields show the
// state again (so a value the controller kept, such as 0:01, shows). A change of the values from
// outside replaces a field's text; an unchanged value leaves what the user is typing alone.
ColumnLayout {
    id: root

    property QtObject viewModel: null
    property string label
    property string fieldName
    property int minutes: 0
    property int seconds: 0
    property var minutesAction: null
    property var secondsAction: null

    spacing: 8

    function resync() {
        minutesText.text = viewModel.minutesText(minutes)
        secondsText.text = viewModel.secondsText(seconds)
    }
    function commitMinutes() {
        const value = viewModel.parseDuration(minutesText.text)
        minutesText.text = viewModel.minutesText(value)
        if (typeof minutesAction === "function") minutesAction(value)
        resync()
    }
    function commitSeconds() {
        const value = viewModel.parseDuration(secondsText.text)
        secondsText.text = viewModel.secondsText(value)
        if (typeof secondsAction === "function") secondsAction(value)
        resync()
    }

    onMinutesChanged: minutesText.text = viewModel.minutesText(minutes)
    onSecondsChanged: secondsText.text = viewModel.secondsText(seconds)

    OVTextController {
        id: minutesText
        text: root.viewModel.minutesText(root.minutes)
    }
    OVTextController {
        id: secondsText
        text: root.viewModel.secondsText(root.seconds)
    }

    OVText {
        text: root.label
        textStyle: Theme.titleSmall
        color: Theme.secondaryText
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        OVTextField {
            id: minutesField
            objectName: root.fieldName + "-minutes"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            controller: minutesText
            hint: "min"
            keyboardType: "number"
            // Enter and the loss of focus both end an edit.
            Connections {
                target: minutesField.input
                function onEditingFinished() { root.commitMinutes() }
            }
        }
        OVText {
            text: ":"
            textStyle: Theme.titleLarge
        }
        OVTextField {
            id: secondsField
            objectName: root.fieldName + "-seconds"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            controller: secondsText
            hint: "sec"
            keyboardType: "number"
            // Enter and the loss of focus both end an edit.
            Connections {
                target: secondsField.input
                function onEditingFinished() { root.commitSeconds() }
            }
        }
    }
}
