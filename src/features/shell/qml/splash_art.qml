import QtQuick
import Orvanta.Shell
import Orvanta.Widgets

// The splash's picture for one pulse value: background, the accent glow along the edges and in
// the corners, and the logo with its two tinted glows.
Rectangle {
    id: art

    property real logoOpacity: 0
    property real pulseScale: 1
    property real glowOpacity: 0.14
    property real bandDepth: 0.055
    property real cornerSize: 0.075

    readonly property color accent: Theme.accent

    function accentAt(alpha) { return Qt.rgba(accent.r, accent.g, accent.b, alpha) }

    color: Theme.splashBackground

    component EdgeBand: Rectangle {
        property bool horizontal: false
        property bool fromEnd: false
        gradient: Gradient {
            orientation: horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: fromEnd ? 1.0 : 0.0; color: art.accentAt(0.82) }
            GradientStop { position: fromEnd ? 0.65 : 0.35; color: art.accentAt(0.18) }
            GradientStop { position: fromEnd ? 0.0 : 1.0; color: art.accentAt(0) }
        }
    }

    // One corner box, c of the window's width and height, showing a radial glow centred on its
    // corner whose radius is 1.15 times the box's shorter side.
    component CornerGlow: Item {
        property bool atRight: false
        property bool atBottom: false
        readonly property real radius: 1.15 * Math.min(width, height)
        width: art.width * art.cornerSize
        height: art.height * art.cornerSize
        x: atRight ? art.width - width : 0
        y: atBottom ? art.height - height : 0
        clip: true
        Image {
            source: ShellImages.cornerGlow
            smooth: true
            width: 2 * parent.radius
            height: 2 * parent.radius
            x: (parent.atRight ? parent.width : 0) - parent.radius
            y: (parent.atBottom ? parent.height : 0) - parent.radius
        }
    }

    Item {
        id: edgeGlow
        objectName: "splashEdgeGlow"
        anchors.fill: parent
        opacity: art.glowOpacity

        EdgeBand { width: parent.width; height: parent.height * art.bandDepth }
        EdgeBand { width: parent.width; height: parent.height * art.bandDepth; y: parent.height - height; fromEnd: true }
        EdgeBand { width: parent.width * art.bandDepth; height: parent.height; horizontal: true }
        EdgeBand {
            width: parent.width * art.bandDepth; height: parent.height; x: parent.width - width
            horizontal: true; fromEnd: true
        }
        CornerGlow {}
        CornerGlow { atRight: true }
        CornerGlow { atBottom: true }
        CornerGlow { atRight: true; atBottom: true }
    }

    Item {
        id: logo
        objectName: "splashLogo"
        anchors.centerIn: parent
        width: logoImage.width
        height: logoImage.height
        opacity: art.logoOpacity
        scale: art.pulseScale

        Image {
            anchors.centerIn: parent
            source: ShellImages.logoGlow(28)
            asynchronous: true
            smooth: true
            scale: 1.08
            opacity: 0.42
        }
        Image {
            anchors.centerIn: parent
            source: ShellImages.logoGlow(12)
            asynchronous: true
            smooth: true
            scale: 1.03
            opacity: 0.6
        }
        Image {
            id: logoImage
            source: ShellImages.logo
            width: 336
            height: 336 * (sourceSize.height > 0 ? sourceSize.height / sourceSize.width : 1)
            smooth: true
            mipmap: true
        }
    }
}
