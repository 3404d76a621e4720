import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// The three-dots button of a list row and its menu: `entries` (texts, in order) shown in the popup
// menu's look; choosing one calls `selectAction(entry)`. Accessible as `tooltip` ("More actions").
// Entries are "menuEntry<i>" inside the menu "itemMenu". The menu is built at the first press (null
// before): a list shows one button per row, and most of their menus never open.
OVIconButton {
    id: root

    property var entries: []
    property var selectAction: null
    readonly property T.Menu menu: _menu
    property T.Menu _menu: null

    icon: Icons.moreVert
    tooltip: "More actions"
    color: Theme.secondaryText
    pressAction: entries.length > 0 ? () => {
        if (!_menu)
            _menu = menuComponent.createObject(root)
        _menu.popup(root, 0, root.height)
    } : null

    Component {
        id: menuComponent

        T.Menu {
            id: menu
            objectName: "itemMenu"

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

            Repeater {
                model: root.entries

                T.MenuItem {
                    id: item
                    required property string modelData
                    required property int index

                    objectName: "menuEntry" + index
                    text: modelData
                    implicitWidth: 184
                    implicitHeight: 44
                    padding: 12
                    contentItem: OVText {
                        text: item.text
                        textStyle: Theme.bodyLarge
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 8
                        color: item.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                    }
                    onTriggered: {
                        if (typeof root.selectAction === "function")
                            root.selectAction(item.modelData)
                    }
                }
            }
        }
    }
}
