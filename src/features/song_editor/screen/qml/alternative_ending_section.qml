import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.SongEditor

// One pass of the loop: the switch "Ending <pass>" and, while it is on, "Ending bars" and the
// ending's time events, events and beat patterns. `loopDialog` is the loop dialog that owns the model
// and opens the item dialogs.
Column {
    id: section

    required property var loopDialog
    required property int pass
    required property bool isEnabled
    required property string lengthText
    required property string lengthError
    required property var tempoChanges
    required property var songEvents
    required property var beatPatterns

    readonly property var model: loopDialog.model

    spacing: 12
    // A rebuild may write the length anew ("03" becomes "3").
    onLengthTextChanged: if (lengthBuffer.text !== lengthText) lengthBuffer.text = lengthText

    RowLayout {
        width: section.width
        spacing: 16
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            OVText {
                Layout.fillWidth: true
                text: "Ending " + section.pass
                textStyle: Theme.titleMedium
            }
            OVText {
                Layout.fillWidth: true
                text: "Applies only on pass " + section.pass
                textStyle: Theme.bodyMedium
                color: Theme.secondaryText
                wrapMode: Text.WordWrap
            }
        }
        OVToggle {
            objectName: "songLoopAlternativeEndingToggle-" + section.pass
            value: section.isEnabled
            changeAction: (on) => section.model.setEndingEnabled(section.pass, on)
        }
    }

    Column {
        visible: section.isEnabled
        width: section.width
        spacing: 12
        leftPadding: 12
        rightPadding: 4

        // The field keeps what is typed; the model follows every edit.
        OVTextController {
            id: lengthBuffer
            text: section.lengthText
            onTextChanged: if (text !== section.lengthText) section.model.setEndingLengthText(section.pass, text)
        }
        OVTextField {
            objectName: "songLoopAlternativeEndingLength-" + section.pass
            width: parent.width - parent.leftPadding - parent.rightPadding
            label: "Ending bars"
            keyboardType: "number"
            controller: lengthBuffer
            errorText: section.lengthError
        }
        AlternativeEndingListSection {
            width: parent.width - parent.leftPadding - parent.rightPadding
            caption: "Time events"
            emptyText: "No time events yet"
            addName: "songLoopAlternativeEndingAddTempoChange-" + section.pass
            itemNamePrefix: "songLoopAlternativeEndingTempoChangeTile-" + section.pass + "-"
            items: section.tempoChanges
            addAction: () => section.loopDialog.promptTempoChange(section.pass, "")
            editAction: (id) => section.loopDialog.promptTempoChange(section.pass, id)
            deleteAction: (id) => section.model.deleteEndingTempoChange(section.pass, id)
        }
        AlternativeEndingListSection {
            width: parent.width - parent.leftPadding - parent.rightPadding
            caption: "Events"
            emptyText: "No events yet"
            addName: "songLoopAlternativeEndingAddSongEvent-" + section.pass
            itemNamePrefix: "songLoopAlternativeEndingSongEventTile-" + section.pass + "-"
            items: section.songEvents
            addAction: () => section.loopDialog.promptSongEvent(section.pass, "")
            editAction: (id) => section.loopDialog.promptSongEvent(section.pass, id)
            deleteAction: (id) => section.model.deleteEndingSongEvent(section.pass, id)
        }
        AlternativeEndingListSection {
            width: parent.width - parent.leftPadding - parent.rightPadding
            caption: "Beat patterns"
            emptyText: "No beat patterns yet"
            addName: "songLoopAlternativeEndingAddBeatPattern-" + section.pass
            itemNamePrefix: "songLoopAlternativeEndingBeatPatternTile-" + section.pass + "-"
            items: section.beatPatterns
            addAction: () => section.loopDialog.promptBeatPattern(section.pass, "")
            editAction: (id) => section.loopDialog.promptBeatPattern(section.pass, id)
            deleteAction: (id) => section.model.deleteEndingBeatPattern(section.pass, id)
        }
    }
}
