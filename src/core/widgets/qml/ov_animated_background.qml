import QtQuick
import QtQuick.Shapes
import Orvanta.Widgets

// The moving backdrop of the main pages: a dark gradient whose axis turns once every 8 s and three
// soft accent glows circling their resting points (placed from the window's size), under the page
// content laid over the whole area. The animations pause while the window is minimised.
Item {
    id: root

    default property alias content: page.data
    // The gradient and glows without the page: what a glass card blurs.
    readonly property alias backdropLayer: layer
    readonly property bool running: Window.window !== null && Window.visibility !== Window.Minimized
                                     && Window.visibility !== Window.Hidden
    readonly property real windowWidth: Window.window ? Window.width : width
    readonly property real windowHeight: Window.window ? Window.height : height

    property real gradientProgress: 0

    NumberAnimation on gradientProgress {
        from: 0
        to: 1
        duration: 8000
        loops: Animation.Infinite
        running: root.running
    }

    Item {
        id: layer
        anchors.fill: parent

        Shape {
            id: gradient
            objectName: "backgroundGradient"
            anchors.fill: parent

            readonly property real theta: 2 * Math.PI * root.gradientProgress

            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: gradient.width / 2 * (1 + Math.cos(gradient.theta))
                    y1: gradient.height / 2 * (1 + Math.sin(gradient.theta))
                    x2: gradient.width / 2 * (1 - Math.cos(gradient.theta))
                    y2: gradient.height / 2 * (1 - Math.sin(gradient.theta))
                    GradientStop { position: 0; color: "#FF0A0A0F" }
                    GradientStop { position: 0.5; color: "#FF0D0D0F" }
                    GradientStop { position: 1; color: "#FF06060A" }
                }
                startX: 0
                startY: 0
                PathLine { x: gradient.width; y: 0 }
                PathLine { x: gradient.width; y: gradient.height }
                PathLine { x: 0; y: gradient.height }
                PathLine { x: 0; y: 0 }
            }
        }

        Repeater {
            model: 3

            OVShadow {
                id: orb

                property real progress: 0
                readonly property point place: KitMath.orbTopLeft(index, root.windowWidth, root.windowHeight, progress)

                objectName: "orb" + index
                width: KitMath.orbDiameter(index)
                height: width
                radius: width / 2
                x: place.x
                y: place.y
                blur: 150
                spread: 80
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, KitMath.orbOpacity(index))

                NumberAnimation on progress {
                    from: 0
                    to: 1
                    duration: KitMath.orbPeriodMs(index)
                    loops: Animation.Infinite
                    running: root.running
                }
            }
        }
    }

    Item {
        id: page
        anchors.fill: parent
    }
}
