import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The "Linked audio" heading and either the Attach button or a card with the file's name, its
// summary, the inline editor (`editor`, a component given by the screen) and Replace / Remove.
Column {
    id: section

    property QtObject form: null
    property var attachAction: null
    property var replaceAction: null
    property var removeAction: null
    property Component editor: null

    readonly property bool hasFile: form ? form.hasLinkedAudio : false

    spacing: 8

    OVText {
        text: "Linked audio"
        textStyle: Theme.titleMedium
    }

    OVButton {
        objectName: "songEditorAttachLinkedAudioButton"
        visible: !section.hasFile
        label: "Attach audio file"
        icon: Icons.attachFile
        variant: OVButton.Secondary
        pressAction: section.attachAction
    }

    OVCard {
        objectName: "songLinkedAudioCard"
        visible: section.hasFile
        width: parent.width
        height: cardColumn.implicitHeight + 2 * padding
        padding: 16

        Column {
            id: cardColumn
            width: parent.width
            spacing: 8

            OVText {
                objectName: "songLinkedAudioDisplayNameText"
                width: parent.width
                text: section.form ? section.form.linkedAudioDisplayName : ""
                textStyle: Theme.titleMedium
            }
            OVText {
                objectName: "songLinkedAudioSummaryText"
                width: parent.width
                text: section.form ? section.form.linkedAudioSummary : ""
                textStyle: Theme.bodyMedium
            }
            Loader {
                width: parent.width
                active: section.hasFile && section.editor !== null
                sourceComponent: section.editor
            }
            Flow {
                width: parent.width
                spacing: 8
                OVButton {
                    objectName: "songEditorReplaceLinkedAudioButton"
                    label: "Replace file"
                    variant: OVButton.Secondary
                    pressAction: section.replaceAction
                }
                OVButton {
                    objectName: "songEditorRemoveLinkedAudioButton"
                    label: "Remove"
                    variant: OVButton.Secondary
                    pressAction: section.removeAction
                }
            }
        }
    }
}
