import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The sheet's options: heading, duration line, the four content toggles, the file layout (setlists
// only) and Export MP3.
ColumnLayout {
    id: view

    property var controller: null

    objectName: "exportOptionsView"
    spacing: 16

    OVText {
        objectName: "exportHeading"
        Layout.fillWidth: true
        text: view.controller ? view.controller.heading : ""
        textStyle: Theme.headlineSmall
    }

    RowLayout {
        objectName: "exportDuration"
        spacing: 8
        OVSpinner {
            visible: view.controller && view.controller.estimating
            size: 16
            color: Theme.secondaryText
        }
        OVIcon {
            visible: !(view.controller && view.controller.estimating)
            text: Icons.timer
            size: 18
        }
        OVText {
            objectName: "exportDurationText"
            text: view.controller ? view.controller.durationText : ""
            textStyle: Theme.bodyMedium
            color: Theme.secondaryText
        }
    }

    ExportCaption { text: "CONTENT" }

    Repeater {
        model: [
            { key: "clickTrack", label: "Click Track" },
            { key: "songAudio", label: "Song Audio File" },
            { key: "audioCues", label: "Audio Cues" },
            { key: "countIn", label: "Count In" }
        ]
        RowLayout {
            required property var modelData
            objectName: "exportRow_" + modelData.key
            Layout.fillWidth: true
            OVText {
                Layout.fillWidth: true
                text: modelData.label
                textStyle: Theme.bodyLarge
            }
            OVToggle {
                objectName: "exportToggle_" + modelData.key
                value: view.controller ? view.controller[modelData.key] : false
                changeAction: (on) => { view.controller[modelData.key] = on }
            }
        }
    }

    ExportCaption {
        visible: view.controller && view.controller.isSetlist
        text: "FILE LAYOUT"
    }
    Rectangle {
        objectName: "exportLayoutSegments"
        visible: view.controller && view.controller.isSetlist
        Layout.fillWidth: true
        implicitHeight: 44
        radius: Theme.segmentRadius
        color: "transparent"
        border.width: 1
        border.color: Theme.border

        Row {
            anchors.fill: parent
            anchors.margins: 2
            Repeater {
                model: [ { label: "Single File", split: false }, { label: "Split on Manual", split: true } ]
                Rectangle {
                    id: segment
                    required property var modelData
                    required property int index
                    readonly property bool selected: view.controller && view.controller.splitOnManual === modelData.split
                    objectName: "exportLayout" + index
                    width: parent ? parent.width / 2 : 0
                    height: parent ? parent.height : 0
                    radius: Theme.segmentRadius - 2
                    color: selected ? Theme.accent : "transparent"
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.label
                    Accessible.checked: selected
                    OVText {
                        anchors.centerIn: parent
                        text: segment.modelData.label
                        textStyle: Theme.labelLarge
                        color: segment.selected ? Theme.text : Theme.secondaryText
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: view.controller.splitOnManual = segment.modelData.split
                    }
                }
            }
        }
    }

    OVButton {
        objectName: "exportStartButton"
        Layout.fillWidth: true
        Layout.topMargin: 8
        label: "Export MP3"
        icon: Icons.download
        fullWidth: true
        pressAction: view.controller ? () => view.controller.exportMp3() : null
    }
}
