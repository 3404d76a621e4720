import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The text field's right-click menu: Cut, Copy, Paste, Select All.
T.Menu {
    id: menu

    property var field: null

    padding: 8
    implicitWidth: 200
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.popupMenuRadius
        color: Theme.raisedSurface
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
    }

    delegate: T.MenuItem {
        id: item
        implicitWidth: 184
        implicitHeight: 40
        padding: 12
        contentItem: OVText {
            text: item.text
            textStyle: Theme.bodyLarge
            color: item.enabled ? Theme.text : Theme.mutedText
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: item.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        }
    }

    T.Action {
        text: "Cut"
        enabled: menu.field && menu.field.selectedText.length > 0 && !menu.field.readOnly
        onTriggered: menu.field.cut()
    }
    T.Action {
        text: "Copy"
        enabled: menu.field && menu.field.selectedText.length > 0
        onTriggered: menu.field.copy()
    }
    T.Action {
        text: "Paste"
        enabled: menu.field && menu.field.canPaste
        onTriggered: menu.field.paste()
    }
    T.Action {
        text: "Select All"
        enabled: menu.field && menu.field.length > 0
        onTriggered: menu.field.selectAll()
    }
}
