import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The top of one list section of the song editor: a heading with an Add button, or `emptyText` below
// it while the section has no items (`count`). A non-empty `unavailableText` replaces the whole
// section (the tempo map that cannot be computed). The section's tiles are rows of the form's list
// below it (SongEditorFormRow).
Column {
    id: section

    property string heading
    property string addKey
    property string emptyText
    property int count: 0
    property string unavailableText: ""
    property var addAction: null

    spacing: 8

    OVText {
        objectName: section.addKey + "Unavailable"
        visible: section.unavailableText !== ""
        width: parent.width
        wrapMode: Text.Wrap
        text: section.unavailableText
        textStyle: Theme.bodyMedium
        color: Theme.error
    }

    Item {
        visible: section.unavailableText === ""
        width: parent.width
        height: Math.max(headingText.implicitHeight, addButton.implicitHeight)

        OVText {
            id: headingText
            anchors.left: parent.left
            anchors.right: addButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: section.heading
            textStyle: Theme.titleMedium
        }
        OVButton {
            id: addButton
            objectName: section.addKey
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "Add"
            icon: Icons.add
            variant: OVButton.Secondary
            pressAction: section.addAction
        }
    }

    OVText {
        objectName: section.addKey + "Empty"
        visible: section.unavailableText === "" && section.count === 0 && section.emptyText !== ""
        width: parent.width
        text: section.emptyText
        textStyle: Theme.bodyMedium
        color: Theme.secondaryText
    }
}
