import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A styled horizontal slider. Controlled: it shows `value` (clamped into min..max) and reports the
// user's moves only, each snapped to min + k (max - min) / divisions (divisions <= 0: continuous).
// Without `changeAction` it is disabled.
Item {
    id: root

    property real value: 0
    property real min: 0
    property real max: 1
    property int divisions: 0
    property var changeAction: null

    readonly property real step: divisions > 0 && max > min ? (max - min) / divisions : 0
    readonly property alias pressed: slider.pressed
    readonly property alias position: slider.visualPosition

    function snapped(v) {
        if (step <= 0)
            return v
        const k = Math.round((v - min) / step)
        return Math.min(max, min + k * step)
    }

    implicitWidth: slider.implicitWidth
    implicitHeight: slider.implicitHeight
    enabled: typeof changeAction === "function"

    T.Slider {
        id: slider
        objectName: "sliderControl"
        anchors.fill: parent

        from: root.min
        to: root.max
        stepSize: root.step
        snapMode: root.step > 0 ? T.Slider.SnapAlways : T.Slider.NoSnap
        value: root.value
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        implicitWidth: 200
        implicitHeight: 48
        leftPadding: 24
        rightPadding: 24

        onMoved: {
            const reported = root.snapped(slider.value)
            // Back to the owner's value: it decides what the slider shows.
            slider.value = Qt.binding(() => root.value)
            if (typeof root.changeAction === "function")
                root.changeAction(reported)
        }

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: Theme.sliderTrackHeight
            opacity: slider.enabled ? 1 : 0.38

            Rectangle {
                objectName: "sliderInactiveTrack"
                anchors.fill: parent
                radius: height / 2
                color: Theme.raisedSurface
            }
            Rectangle {
                objectName: "sliderActiveTrack"
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: Theme.accent
            }
        }

        handle: Item {
            x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 2 * Theme.sliderThumbRadius
            height: width

            Rectangle {
                objectName: "sliderHalo"
                anchors.centerIn: parent
                width: 48
                height: 48
                radius: 24
                color: Theme.accentGlow
                visible: slider.pressed
            }
            OVShadow {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.35)
                blur: slider.pressed ? 6 : 1
                y: slider.pressed ? 3 : 1
            }
            Rectangle {
                objectName: "sliderThumb"
                anchors.fill: parent
                radius: width / 2
                color: slider.enabled ? Theme.accent : Theme.mutedText
            }
        }
    }
}
