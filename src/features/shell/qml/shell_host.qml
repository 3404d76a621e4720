import QtQuick
import Orvanta.Shell

// The application under the splash: the shell of the variant, or "Page not found" for a
// location that matches no route.
Item {
    id: host

    Loader {
        anchors.fill: parent
        visible: Navigation.found
        sourceComponent: Navigation.mobile ? mobileShell : desktopShell
    }
    Loader {
        anchors.fill: parent
        active: !Navigation.found
        sourceComponent: PageNotFound {}
    }

    Component { id: desktopShell; DesktopShell {} }
    Component { id: mobileShell; MobileShell {} }
}
