import QtQuick
import Orvanta.Shell
import Orvanta.Widgets

// The desktop layout of a library tab: the list at the left (2/5), the editor of the item of the
// path at the right (3/5), or an empty state while no item is open. A new id is handed to the
// same list and editor, so the list keeps its scroll and the editor its form.
Item {
    id: page

    property bool standalone: false
    property string itemId
    property Component listScreen
    property string listSelectedProperty
    property string listSelectedSignal
    property Component editorScreen
    property string editorIdProperty
    property string placeholderIcon
    property string placeholderTitle

    signal itemChosen(string id)

    // Leaving the tab clears the item being edited, but the page stays alive meanwhile; coming
    // back, its editor says again which item it shows.
    onVisibleChanged: {
        const editor = editorLoader.item
        if (visible && editor && editor.publishActiveItem) editor.publishActiveItem()
    }

    readonly property int margin: 24
    readonly property int gap: 24
    readonly property real innerWidth: Math.max(0, width - 2 * margin - gap)

    RoundedPane {
        objectName: "listPane"
        x: page.margin
        y: page.margin
        width: page.innerWidth * 2 / 5
        height: Math.max(0, page.height - 2 * page.margin)

        Loader {
            objectName: "listScreenLoader"
            anchors.fill: parent
            sourceComponent: page.listScreen
            onLoaded: {
                item.standalone = false
                item[page.listSelectedProperty] = Qt.binding(() => page.itemId)
                item[page.listSelectedSignal].connect(id => page.itemChosen(id))
            }
        }
    }

    RoundedPane {
        objectName: "editorPane"
        x: page.margin + page.innerWidth * 2 / 5 + page.gap
        y: page.margin
        width: page.innerWidth * 3 / 5
        height: Math.max(0, page.height - 2 * page.margin)

        Loader {
            id: editorLoader
            objectName: "editorScreenLoader"
            anchors.fill: parent
            active: page.itemId.length > 0
            sourceComponent: page.editorScreen
            onLoaded: {
                item.standalone = false
                item[page.editorIdProperty] = Qt.binding(() => page.itemId)
            }
        }
        OVEmptyState {
            objectName: "editorPlaceholder"
            anchors.fill: parent
            visible: page.itemId.length === 0
            icon: page.placeholderIcon
            title: page.placeholderTitle
        }
    }
}
