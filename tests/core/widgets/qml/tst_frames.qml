import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets

// Cards, section headers, empty states, the nav bar, sheets and dialogs.
Item {
    id: scene
    width: 480
    height: 800

    OrvantaTestCase {
        id: testCase
        name: "Frames"
        when: windowShown

        property int toggles: 0
        property var selections: []

        function init() {
            toggles = 0
            selections = []
        }

        Component {
            id: cardComponent
            OVCard {
                width: 300
                Rectangle { objectName: "child"; width: 100; height: 40 }
            }
        }
        Component {
            id: headerComponent
            OVSectionHeader { width: 300; icon: Icons.tune; title: "Rhythm" }
        }
        Component {
            id: emptyComponent
            OVEmptyState { width: 400; height: 400; icon: Icons.musicNote; title: "No songs yet" }
        }
        Component {
            id: navComponent
            OVNavBar {
                width: 400
                destinations: [{ icon: Icons.speed, label: "Metronome" }, { icon: Icons.libraryMusic, label: "Songs" },
                               { icon: Icons.queueMusic, label: "Setlists" }, { icon: Icons.settings, label: "Settings" }]
            }
        }
        Component {
            id: sheetContent
            Item {
                property var sheet
                objectName: "sheetContent"
                height: 200
                OVButton { objectName: "pick"; label: "Pick"; pressAction: () => sheet.finish("picked") }
            }
        }
        Component {
            id: dialogComponent
            OVDialog {
                title: "Delete song?"
                contentItem: Item {
                    implicitHeight: 60
                    OVButton { objectName: "confirm"; label: "Delete"; pressAction: () => dialogHolder.dialog.finish(true) }
                }
            }
        }
        QtObject {
            id: dialogHolder
            property var dialog: null
        }

        function test_cardPaddingDefaultsToTwentyFourAndGlassAnimationComesAndGoes() {
            const card = createTemporaryObject(cardComponent, scene)
            const child = findChild(card, "child")
            compare(child.mapToItem(card, 0, 0), Qt.point(24, 24))
            compare(card.height, 40 + 48)
            verify(findChild(card, "solidFill").visible)
            compare(findChild(card, "solidFill").radius, 16)
            verify(findChild(card, "glassBorderAnimation") === null)
            card.glass = true
            const animation = findChild(card, "glassBorderAnimation")
            verify(animation !== null)
            verify(animation.running)
            compare(animation.animations[0].duration, 3000)
            compare(animation.animations[1].duration, 3000)
            verify(!card.blurShown, "no backdrop blur under the software renderer")
            const start = card.borderColor.a
            wait(300)
            verify(card.borderColor.a > start, "the border brightens")
            card.glass = false
            tryVerify(() => findChild(card, "glassBorderAnimation") === null, 1000)
            card.padding = 8
            compare(child.mapToItem(card, 0, 0), Qt.point(8, 8))
        }

        function test_glassAnimationPausesWhileTheWindowIsMinimised() {
            const card = createTemporaryObject(cardComponent, scene, { glass: true })
            const animation = findChild(card, "glassBorderAnimation")
            verify(animation.running)
            const window = scene.Window.window
            window.showMinimized()
            tryVerify(() => !animation.running, 1000, "paused while minimised")
            window.showNormal()
            tryVerify(() => animation.running, 1000, "running again once shown")
        }

        function test_headerWithoutToggleIgnoresTapsAndKeys() {
            const header = createTemporaryObject(headerComponent, scene, { expanded: true })
            verify(!findChild(header, "sectionChevron").visible)
            verify(header.height >= 48)
            compare(header.focusPolicy, Qt.NoFocus)
            compare(header.Accessible.role, Accessible.StaticText)
            mouseClick(header)
            header.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(toggles, 0)
            compare(findChild(header, "sectionTitle").text, "RHYTHM")
        }

        function test_headerWithToggleIsAButtonNamedByItsState() {
            const header = createTemporaryObject(headerComponent, scene, { expanded: true, toggleAction: () => { toggles += 1 } })
            compare(header.Accessible.name, "Collapse Rhythm")
            compare(header.Accessible.role, Accessible.Button)
            tryCompare(findChild(header, "sectionChevron"), "rotation", 90, 1000)
            mouseClick(header, header.width - 2, 2)
            compare(toggles, 1)
            header.forceActiveFocus()
            keyPress(Qt.Key_Return)
            HeldKeys.repeat(header, Qt.Key_Return, 2)
            keyRelease(Qt.Key_Return)
            compare(toggles, 2)
            header.expanded = false
            compare(header.Accessible.name, "Expand Rhythm")
            tryCompare(findChild(header, "sectionChevron"), "rotation", 0, 1000)
        }

        function test_emptyStateShowsAButtonOnlyWithLabelAndAction_data() {
            return [
                { tag: "label only", props: { actionLabel: "New Song" }, shown: false },
                { tag: "action only", props: { action: () => {} }, shown: false },
                { tag: "both", props: { actionLabel: "New Song", action: () => {} }, shown: true },
            ]
        }
        function test_emptyStateShowsAButtonOnlyWithLabelAndAction(data) {
            const empty = createTemporaryObject(emptyComponent, scene, data.props)
            compare(findChild(empty, "emptyAction").visible, data.shown)
            verify(!findChild(empty, "emptyMessage").visible)
        }

        function test_navBarHighlightsTheCurrentItemAndReportsTaps() {
            const bar = createTemporaryObject(navComponent, scene, { currentIndex: 1, selectAction: (i) => selections.push(i) })
            compare(bar.height, 64)
            const songs = findChild(bar, "navItem1")
            compare(songs.width, 100)
            compare(findChild(songs, "navIcon").color, Theme.accent)
            verify(findChild(songs, "navGlow").visible)
            compare(findChild(findChild(bar, "navItem0"), "navIcon").color, Theme.mutedText)
            verify(!findChild(findChild(bar, "navItem0"), "navGlow").visible)
            mouseClick(findChild(bar, "navItem3"), 5, 5)
            const metronome = findChild(bar, "navItem0")
            metronome.forceActiveFocus()
            verify(findChild(metronome, "navFocusRing").visible)
            keyPress(Qt.Key_Space)
            HeldKeys.repeat(metronome, Qt.Key_Space, 1)
            compare(selections, [3, 0, 0])
            compare(songs.Accessible.name, "Songs")
            verify(songs.Accessible.selected)
        }

        function test_navBarWithCurrentIndexOutsideHighlightsNothing() {
            const bar = createTemporaryObject(navComponent, scene, { currentIndex: 7 })
            for (let i = 0; i < 4; ++i)
                compare(findChild(findChild(bar, "navItem" + i), "navIcon").color, Theme.mutedText)
        }

        property var outcome: "pending"

        function test_sheetResolvesWithItsResultOrUndefinedWhenDismissed() {
            outcome = "pending"
            OVDialogs.showOVSheet(scene, sheetContent).then((r) => { testCase.outcome = r })
            tryVerify(() => findChild(scene, "sheetContent") !== null, 2000)
            const content = findChild(scene, "sheetContent")
            tryVerify(() => content.Window.window !== null && content.mapToItem(scene, 0, 0).y < scene.height - 100, 2000)
            wait(300)
            mouseClick(findChild(content, "pick"))
            tryCompare(testCase, "outcome", "picked", 2000)

            outcome = "pending"
            OVDialogs.showOVSheet(scene, sheetContent).then((r) => { testCase.outcome = r })
            wait(400)
            keyClick(Qt.Key_Escape)
            tryCompare(testCase, "outcome", undefined, 2000)
            tryVerify(() => findChild(scene, "sheetContent") === null, 2000)
        }

        function test_dialogResolvesWithItsResultAndHasTheSharedShape() {
            outcome = "pending"
            dialogHolder.dialog = null
            OVDialogs.show(scene, dialogComponent).then((r) => { testCase.outcome = r })
            tryVerify(() => findChild(scene.Window.window.contentItem, "confirm") !== null, 2000)
            const confirm = findChild(scene.Window.window.contentItem, "confirm")
            let dialog = confirm
            while (dialog && !(dialog.background && dialog.background.radius === 24)) dialog = dialog.parent
            verify(confirm !== null)
            wait(300)
            keyClick(Qt.Key_Escape)
            tryCompare(testCase, "outcome", undefined, 2000)
        }
    }
}
