import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvanta.Widgets

// The action button. Controlled: it calls `pressAction` and changes nothing itself. No `pressAction`,
// or `isLoading`, means disabled: drawn disabled, no shrink, no glow (the hover flag is still tracked
// so the glow shows at once when it becomes enabled under the pointer).
T.Control {
    id: root

    enum Variant { Primary, Secondary, Destructive }

    property string label
    property var pressAction: null
    property int variant: OVButton.Primary
    property string icon: ""
    property bool isLoading: false
    property bool fullWidth: false

    readonly property bool interactive: typeof pressAction === "function" && !isLoading && enabled
    readonly property bool isPrimary: variant === OVButton.Primary
    readonly property color foreground: !interactive && !isLoading ? Theme.mutedText
                                        : variant === OVButton.Destructive ? Theme.error : Theme.text

    function activate() {
        if (interactive)
            pressAction()
    }

    hoverEnabled: true
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: Theme.buttonPaddingH
    rightPadding: Theme.buttonPaddingH
    topPadding: Theme.buttonPaddingV
    bottomPadding: Theme.buttonPaddingV
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(Theme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    width: fullWidth && parent ? parent.width : implicitWidth
    Layout.fillWidth: fullWidth
    scale: press.scale

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: interactive
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        activate()
    }
    // The key-up of an activation key is ours too, so nothing else acts on the release.
    Keys.onReleased: (event) => {
        event.accepted = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    OVPressFeedback {
        id: press
        enabled: root.interactive && root.isPrimary
        down: mouse.containsPress
    }

    background: Item {
        OVShadow {
            objectName: "standingGlow"
            anchors.fill: parent
            radius: fill.radius
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
            blur: 20
            spread: -4
            visible: root.isPrimary && root.interactive
        }
        OVHoverGlow {
            objectName: "hoverGlow"
            radius: fill.radius
            shown: root.interactive && root.hovered
        }
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: Math.min(height / 2, root.isPrimary ? Theme.buttonRadius : Theme.outlinedButtonRadius)
            color: !root.isPrimary ? "transparent" : root.interactive || root.isLoading ? Theme.accent : Theme.raisedSurface
            border.width: root.isPrimary ? 0 : 1
            border.color: !root.interactive && !root.isLoading ? Theme.border
                          : root.variant === OVButton.Destructive ? Theme.error : Theme.mutedText

            Behavior on color {
                ColorAnimation { duration: Theme.stateDuration }
            }
        }
        OVFocusRing {
            radius: fill.radius + 4
            visible: root.visualFocus
        }
    }

    contentItem: Item {
        implicitWidth: root.isLoading ? spinner.implicitWidth : row.implicitWidth
        implicitHeight: root.isLoading ? spinner.implicitHeight : row.implicitHeight

        Row {
            id: row
            objectName: "buttonContent"
            anchors.centerIn: parent
            spacing: 8
            visible: !root.isLoading

            OVIcon {
                objectName: "buttonIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.icon !== ""
                text: root.icon
                size: 20
                color: root.foreground
            }
            OVText {
                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textStyle: Theme.labelLarge
                color: root.foreground
            }
        }
        OVSpinner {
            id: spinner
            objectName: "buttonSpinner"
            anchors.centerIn: parent
            visible: root.isLoading
            size: 20
            strokeWidth: 2
            color: root.variant === OVButton.Destructive ? Theme.error : Theme.text
        }
    }

    MouseArea {
        id: mouse
        parent: root
        anchors.fill: parent
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }
}
