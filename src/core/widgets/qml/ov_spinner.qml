import QtQuick
import QtQuick.Shapes
import Orvanta.Widgets

// A circular busy spinner: a three-quarter ring of `strokeWidth` turning once a second.
Item {
    id: spinner

    property color color: Theme.text
    property real strokeWidth: 2
    property int size: 20

    implicitWidth: size
    implicitHeight: size

    Shape {
        id: ring
        anchors.fill: parent

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: (spinner.width - spinner.strokeWidth) / 2
                radiusY: (spinner.height - spinner.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
