import QtQuick
import Orvanta.Widgets
import Orvanta.Live

// The live performance view over a LiveScreenController: the portrait or landscape layout (wider
// than high) on the animated background. Desktop: the exit button in the top right corner and the
// keyboard scope (Space plays and stops, Escape closes when it may). Mobile: the swipe-up dismiss.
// It can close only while nothing plays, starts or transitions (`canExit`); closing is
// `closeAction`, the router's pop.
FocusScope {
    id: root

    required property QtObject controller
    property string contextKind: "metronome"
    property bool desktop: true
    property var closeAction: null
    readonly property bool canExit: viewModel.canExit
    readonly property bool landscape: width > height
    readonly property alias model: viewModel

    function close() {
        if (canExit && typeof closeAction === "function")
            closeAction()
    }

    LiveScreenViewModel {
        id: viewModel
        controller: root.controller
        contextKind: root.contextKind
        desktop: root.desktop
    }

    // The beat and tempo listener: the first pulse of every beat pulses the tempo and lights its
    // dot, on whichever layout is shown; a read-out not on screen is skipped.
    Connections {
        target: viewModel
        function onBeatPulse(beatIndex, accentLevel) {
            const layout = layouts.item
            if (!layout)
                return
            if (layout.bpmDisplay)
                layout.bpmDisplay.pulse()
            if (beatIndex > 0 && layout.beatIndicator)
                layout.beatIndicator.activateBeat(beatIndex, accentLevel)
        }
    }

    OVAnimatedBackground {
        anchors.fill: parent

        FocusScope {
            id: keys
            objectName: "liveKeyScope"
            anchors.fill: parent
            focus: true

            // Space toggles once per press (held keys repeat: those are ignored); Escape closes
            // only when the view may close, else it travels on. The mobile back key closes the
            // same way and is kept from the shell while the view may not close.
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Back) {
                    event.accepted = true
                    root.close()
                    return
                }
                if (!root.desktop)
                    return
                if (event.key === Qt.Key_Space) {
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        root.controller.togglePlayback()
                } else if (event.key === Qt.Key_Escape && root.canExit) {
                    event.accepted = true
                    root.close()
                }
            }

            LiveSwipeDismiss {
                anchors.fill: parent
                model: viewModel
                enabled: !root.desktop && root.canExit
                closeAction: root.closeAction

                // Portrait is a column of limited width; landscape takes the whole width.
                Loader {
                    id: layouts
                    anchors.centerIn: parent
                    width: root.landscape ? parent.width - 48 : Math.min(parent.width - 48, 560)
                    height: parent.height - 48
                    sourceComponent: root.landscape ? landscapeLayout : portraitLayout
                }
            }
            Loader {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 16
                active: root.desktop
                sourceComponent: LiveExitButton {
                    allowed: root.canExit
                    closeAction: () => root.close()
                }
            }
            // Takes the keyboard back on every press inside the view, after the pressed control.
            MouseArea {
                anchors.fill: parent
                z: 10
                enabled: root.desktop
                onPressed: (mouse) => {
                    mouse.accepted = false
                    Qt.callLater(() => keys.forceActiveFocus())
                }
            }
            Component.onCompleted: Qt.callLater(() => keys.forceActiveFocus())
        }
    }

    Component {
        id: portraitLayout
        LivePortraitLayout {
            model: viewModel
            controller: root.controller
            desktop: root.desktop
            closeAction: () => root.close()
        }
    }
    Component {
        id: landscapeLayout
        LiveLandscapeLayout {
            model: viewModel
            controller: root.controller
            desktop: root.desktop
        }
    }
}
