import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The ⋮ menu of a setlists list row: Export, Add song, Rename, Delete, in this order.
T.Menu {
    id: menu
    objectName: "setlistTileMenu"

    signal exportChosen()
    signal addSongChosen()
    signal renameChosen()
    signal deleteChosen()

    padding: 8
    implicitWidth: 200
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.popupMenuRadius
        color: Theme.raisedSurface
        border.width: 1
        border.color: Theme.border
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
    }

    delegate: T.MenuItem {
        id: entry
        objectName: "setlistMenu" + text.replace(" ", "")
        implicitWidth: 184
        implicitHeight: 44
        padding: 12
        contentItem: OVText {
            text: entry.text
            textStyle: Theme.bodyLarge
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: entry.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        }
    }

    T.Action {
        text: "Export"
        onTriggered: menu.exportChosen()
    }
    T.Action {
        text: "Add song"
        onTriggered: menu.addSongChosen()
    }
    T.Action {
        text: "Rename"
        onTriggered: menu.renameChosen()
    }
    T.Action {
        text: "Delete"
        onTriggered: menu.deleteChosen()
    }
}
