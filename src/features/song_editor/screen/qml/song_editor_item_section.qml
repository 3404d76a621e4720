import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// One list section of the song editor: a heading with an Add button, then one tile per row of
// `tiles` (roles tileKey, itemId, title, subtitle) or `emptyText` when there are none. A tile with an
// item id carries the Edit / Delete menu; Delete acts at once. A non-empty `unavailableText` replaces
// the whole section (the tempo map that cannot be computed).
Column {
    id: section

    property string heading
    property string addKey
    property string emptyText
    property var tiles: null
    property int count: 0
    property string unavailableText: ""
    property var addAction: null
    property var editAction: null
    property var deleteAction: null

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

    Repeater {
        model: section.unavailableText === "" ? section.tiles : null

        OVListTile {
            id: tile
            required property var model
            readonly property string itemId: model.itemId

            objectName: model.tileKey
            width: section.width
            title: model.title
            subtitle: model.subtitle
            trailing: itemId !== "" ? menuComponent : null

            Component {
                id: menuComponent
                OVMenuButton {
                    objectName: "tileMenuButton"
                    entries: ["Edit", "Delete"]
                    selectAction: entry => {
                        if (entry === "Edit" && typeof section.editAction === "function")
                            section.editAction(tile.itemId)
                        else if (entry === "Delete" && typeof section.deleteAction === "function")
                            section.deleteAction(tile.itemId)
                    }
                }
            }
        }
    }
}
