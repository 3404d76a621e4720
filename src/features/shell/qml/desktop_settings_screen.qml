import QtQuick
import Orvanta.Shell

// The desktop settings tab: the settings in a card at most 700 wide, centred.
Item {
    id: page

    property bool standalone: false
    readonly property int margin: 24

    RoundedPane {
        objectName: "settingsCard"
        width: Math.max(0, Math.min(700, page.width - 2 * page.margin))
        height: Math.max(0, page.height - 2 * page.margin)
        x: (page.width - width) / 2
        y: page.margin

        Loader {
            anchors.fill: parent
            sourceComponent: RouteScreens.settingsScreen
            onLoaded: item.standalone = false
        }
    }
}
