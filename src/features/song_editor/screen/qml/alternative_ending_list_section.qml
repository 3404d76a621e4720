import QtQuick
import Orvanta.Widgets

// One list of an alternative ending: its caption with "Add", then the empty text or one row per
// item (title, subtitle, a menu with "Edit" and "Delete"; Delete acts at once).
Column {
    id: section

    property string caption
    property string emptyText
    property string addName
    property string itemNamePrefix
    property var items: []
    property var addAction: null
    property var editAction: null
    property var deleteAction: null

    spacing: 4

    Item {
        width: section.width
        height: Math.max(captionText.implicitHeight, addButton.implicitHeight)
        OVText {
            id: captionText
            anchors.left: parent.left
            anchors.right: addButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: section.caption
            textStyle: Theme.titleSmall
        }
        OVButton {
            id: addButton
            objectName: section.addName
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "Add"
            icon: Icons.add
            variant: OVButton.Secondary
            pressAction: section.addAction
        }
    }
    OVText {
        visible: section.items.length === 0
        text: section.emptyText
        textStyle: Theme.bodyMedium
        color: Theme.secondaryText
        bottomPadding: 4
    }
    Repeater {
        model: section.items
        delegate: OVListTile {
            id: tile
            required property var modelData
            objectName: section.itemNamePrefix + modelData.itemId
            width: section.width
            leftPadding: 8
            rightPadding: 0
            title: modelData.title
            subtitle: modelData.subtitle
            trailing: Component {
                OVMenuButton {
                    objectName: "endingItemMenu"
                    entries: ["Edit", "Delete"]
                    selectAction: (entry) => {
                        if (entry === "Edit") section.editAction(tile.modelData.itemId)
                        else section.deleteAction(tile.modelData.itemId)
                    }
                }
            }
        }
    }
}
