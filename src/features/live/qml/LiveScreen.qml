import QtQuick
import Orvanta.App
import Orvanta.Live

// The route's page: the live view over the registry's controller, for the context the live view
// context names. The router's back is allowed only while the view may close (`canExit`).
LivePage {
    property bool standalone: true

    controller: App.entry("liveScreenControllerProvider")
    contextKind: App.liveViewContext.kind
    desktop: App.desktop
}
