import QtQuick
import Qt5Compat.GraphicalEffects
import Orvanta.Widgets

// A framed card. Solid: border and a top-to-bottom surface gradient. Glass: a 5 % white fill over
// the `backdrop` blurred (sigma 16; GL renderers only, the software renderer shows the fill alone),
// a top highlight and a border breathing between the accent at 10 % and 20 %, 3 s each way.
// The card takes no pointer input. Children go inside the inner spacing (`padding`, default 24).
Item {
    id: card

    default property alias content: holder.data
    property real padding: 24
    property bool glass: false
    // What lies behind the card, for the glass blur: OVAnimatedBackground.backdropLayer on most pages.
    property Item backdrop: null

    readonly property color borderColor: glass ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b,
                                                         0.10 + 0.10 * (breathing.item ? breathing.item.phase : 0))
                                               : Theme.border
    readonly property bool blurShown: blur.active
    // The breathing border and the blur's tracking stop while nobody can see them: running
    // animations keep the loop ticking every frame even with the window minimised.
    readonly property bool animating: Window.window !== null && Window.visibility !== Window.Minimized
                                      && Window.visibility !== Window.Hidden

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    Rectangle {
        objectName: "solidFill"
        anchors.fill: parent
        visible: !card.glass
        radius: Theme.cardRadius
        border.width: 1
        border.color: Theme.border
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.surface }
            GradientStop { position: 1; color: Theme.raisedSurface }
        }
    }

    Loader {
        id: blur
        anchors.fill: parent
        active: card.glass && card.backdrop !== null && GraphicsInfo.api !== GraphicsInfo.Software
                && GraphicsInfo.api !== GraphicsInfo.Unknown
        sourceComponent: Item {
            objectName: "glassBlur"
            ShaderEffectSource {
                id: behind
                anchors.fill: parent
                visible: false
                sourceItem: card.backdrop
                live: true
                recursive: false
                sourceRect: sourceRectTracker.rect
            }
            GaussianBlur {
                id: blurred
                anchors.fill: parent
                visible: false
                source: behind
                deviation: 16
                radius: 48
                samples: 97
            }
            Rectangle {
                id: mask
                anchors.fill: parent
                radius: Theme.cardRadius
                visible: false
            }
            OpacityMask {
                anchors.fill: parent
                source: blurred
                maskSource: mask
            }
            // The card's place over the backdrop, followed every frame (the page may scroll).
            FrameAnimation {
                id: sourceRectTracker
                property rect rect: Qt.rect(0, 0, card.width, card.height)
                running: card.animating
                onTriggered: {
                    const p = card.mapToItem(card.backdrop, 0, 0)
                    if (p.x !== rect.x || p.y !== rect.y || card.width !== rect.width || card.height !== rect.height)
                        rect = Qt.rect(p.x, p.y, card.width, card.height)
                }
            }
        }
    }

    Rectangle {
        objectName: "glassFill"
        anchors.fill: parent
        visible: card.glass
        radius: Theme.cardRadius
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: card.borderColor
    }
    Rectangle {
        objectName: "glassHighlight"
        visible: card.glass
        x: Theme.cardRadius / 2
        y: 1
        width: parent.width - Theme.cardRadius
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Loader {
        id: breathing
        active: card.glass
        sourceComponent: Item {
            objectName: "glassBorderAnimation"
            property real phase: 0
            readonly property alias running: breathe.running
            readonly property alias animations: breathe.animations

            SequentialAnimation on phase {
                id: breathe
                running: card.animating
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 1; duration: 3000 }
                NumberAnimation { from: 1; to: 0; duration: 3000 }
            }
        }
    }

    Item {
        id: holder
        objectName: "cardContent"
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
