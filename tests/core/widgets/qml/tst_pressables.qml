import QtQuick
import QtTest
import Orvanta.Testing
import QtQuick.Templates as T
import Orvanta.Widgets

// Buttons, toggles and list tiles: what they draw in each state, and how pointer and keys act.
Item {
    id: scene
    width: 600
    height: 400

    OrvantaTestCase {
        id: testCase
        name: "Pressables"
        when: windowShown

        property int presses: 0
        property var changes: []

        function init() {
            presses = 0
            changes = []
        }
        function glowShown(control, glowName) {
            const glow = findChild(control, glowName)
            return glow !== null && glow.visible && glow.opacity > 0
        }
        function press() { presses += 1 }

        Component {
            id: buttonComponent
            OVButton { label: "Save" }
        }
        Component {
            id: toggleComponent
            OVToggle {}
        }
        Component {
            id: iconButtonComponent
            OVIconButton { icon: "more_vert"; tooltip: "More actions" }
        }
        Component {
            id: tileComponent
            OVListTile { title: "Encore"; subtitle: "120 BPM"; width: 300 }
        }

        function test_primaryButtonLookAndGlows() {
            const button = createTemporaryObject(buttonComponent, scene, { pressAction: press, icon: Icons.play })
            verify(button.height >= 56)
            compare(findChild(button, "buttonIcon").width, 20)
            verify(glowShown(button, "standingGlow"))
            const glow = findChild(button, "standingGlow")
            compare(glow.blur, 20)
            compare(glow.spread, -4)
            fuzzyCompare(glow.color.a, 0.25, 0.01)
            // The fill is the accent at the button's middle.
            const image = grabImage(button)
            compare(image.pixel(button.width / 2, 4), Theme.accent)
            verify(!glowShown(button, "hoverGlow"))
            mouseMove(button, 10, 10)
            tryVerify(() => findChild(button, "hoverGlow").opacity === 1, 1000)
            fuzzyCompare(findChild(button, "hoverGlow").color.a, 0.15, 0.01)
            compare(findChild(button, "hoverGlow").blur, 12)
        }

        function test_disabledButtonsNeitherShrinkNorGlow_data() {
            return [
                { tag: "no action", props: {} },
                { tag: "loading", props: { pressAction: press, isLoading: true } },
            ]
        }
        function test_disabledButtonsNeitherShrinkNorGlow(data) {
            const button = createTemporaryObject(buttonComponent, scene, data.props)
            verify(!button.interactive)
            verify(!glowShown(button, "standingGlow"))
            mouseMove(button, 10, 10)
            mousePress(button)
            wait(200)
            compare(button.scale, 1)
            verify(!glowShown(button, "hoverGlow"))
            mouseRelease(button)
            compare(presses, 0)
            compare(findChild(button, "buttonSpinner").visible, data.props.isLoading === true)
            compare(findChild(button, "buttonContent").visible, data.props.isLoading !== true)
        }

        function test_hoverGlowShowsAtOnceWhenEnabledUnderThePointer() {
            const button = createTemporaryObject(buttonComponent, scene)
            mouseMove(button, 10, 10)
            wait(50)
            button.pressAction = press
            tryVerify(() => glowShown(button, "hoverGlow"), 1000)
        }

        function test_destructiveLoadingSpinnerIsRed() {
            const button = createTemporaryObject(buttonComponent, scene,
                                                 { pressAction: press, isLoading: true, variant: OVButton.Destructive })
            compare(findChild(button, "buttonSpinner").color, Theme.error)
        }

        function test_fullWidthStretchesEveryVariant_data() {
            return [{ tag: "primary", variant: OVButton.Primary }, { tag: "secondary", variant: OVButton.Secondary },
                    { tag: "destructive", variant: OVButton.Destructive }]
        }
        function test_fullWidthStretchesEveryVariant(data) {
            const button = createTemporaryObject(buttonComponent, scene, { pressAction: press, variant: data.variant, fullWidth: true })
            compare(button.width, scene.width)
            button.fullWidth = false
            verify(button.width < scene.width)
        }

        Component {
            id: hiddenGlowComponent
            OVShadow { width: 120; height: 40; radius: 12; blur: 12; color: Theme.accent; visible: false }
        }

        function test_aGlowShownAfterWaitingHiddenPaintsItsCurrentShape_data() {
            return [{ tag: "as it was", width: 120 }, { tag: "resized while hidden", width: 200 }]
        }
        function test_aGlowShownAfterWaitingHiddenPaintsItsCurrentShape(data) {
            const glow = createTemporaryObject(hiddenGlowComponent, scene, { x: 100, y: 100 })
            waitForRendering(scene)
            glow.width = data.width
            glow.visible = true
            // The blur reaches past the box on both sides alike.
            tryVerify(() => glow.paintedRect.width > data.width, 2000)
            fuzzyCompare(glow.paintedRect.x + glow.paintedRect.width / 2, data.width / 2, 1)
            verify(glow.paintedRect.x < 0)
        }

        function tipOf(button) {
            return button.tip instanceof T.ToolTip ? button.tip : null
        }

        function test_iconButtonTipOpensAfterTheDelayUnderThePointer() {
            const button = createTemporaryObject(iconButtonComponent, scene, { x: 200, y: 200 })
            mouseMove(button, button.width / 2, button.height / 2)
            const tip = tipOf(button)
            verify(tip !== null)
            verify(!tip.opened)
            tryVerify(() => tip.opened, 2000)
            compare(tip.text, "More actions")
        }

        function test_pressShrinksOverAHundredFiftyMilliseconds() {
            const button = createTemporaryObject(buttonComponent, scene, { pressAction: press })
            mousePress(button)
            wait(40)
            verify(button.scale < 1 && button.scale > 0.96, "still on its way: " + button.scale)
            tryCompare(button, "scale", 0.96, 500)
            mouseRelease(button)
            tryCompare(button, "scale", 1, 500)
            compare(presses, 1)
        }

        function test_secondaryButtonsDoNotShrink() {
            const button = createTemporaryObject(buttonComponent, scene, { pressAction: press, variant: OVButton.Secondary })
            verify(!glowShown(button, "standingGlow"))
            mousePress(button)
            wait(200)
            compare(button.scale, 1)
            mouseRelease(button)
            compare(presses, 1)
        }

        function test_draggingOffAPrimaryButtonRestoresItWithoutPressing() {
            const button = createTemporaryObject(buttonComponent, scene, { pressAction: press })
            mousePress(button, 10, 10)
            tryCompare(button, "scale", 0.96, 500)
            mouseMove(button, button.width + 50, button.height + 50)
            tryCompare(button, "scale", 1, 500)
            mouseRelease(button, button.width + 50, button.height + 50)
            compare(presses, 0)
        }

        function test_keysActOnKeyDown_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "enter", key: Qt.Key_Return }]
        }
        function test_keysActOnKeyDown(data) {
            const button = createTemporaryObject(buttonComponent, scene, { pressAction: press })
            button.forceActiveFocus()
            keyPress(data.key)
            compare(presses, 1)
            keyRelease(data.key)
            compare(presses, 1)
        }

        function test_toggleLooksOnAndOff() {
            const toggle = createTemporaryObject(toggleComponent, scene, { value: true })
            compare(toggle.width, 52)
            compare(toggle.height, 28)
            const knob = findChild(toggle, "toggleKnob")
            compare(knob.width, 22)
            compare(knob.x, 52 - 3 - 22)
            compare(knob.y, 3)
            compare(knob.color, Theme.text)
            compare(findChild(toggle, "toggleTrack").color, Theme.accent)
            verify(glowShown(toggle, "onGlow"))
            compare(findChild(toggle, "onGlow").spread, -2)
            toggle.value = false
            tryCompare(knob, "x", 3, 1000)
            tryCompare(findChild(toggle, "toggleTrack"), "color", Theme.raisedSurface, 1000)
            compare(knob.color, Theme.mutedText)
            tryVerify(() => !glowShown(toggle, "onGlow"), 1000)
            compare(toggle.Accessible.role, Accessible.CheckBox)
            compare(toggle.Accessible.name, "Toggle")
        }

        function test_toggleReportsTheNegatedValueAndStaysAsGiven() {
            const toggle = createTemporaryObject(toggleComponent, scene,
                                                 { value: true, changeAction: (v) => { changes.push(v) } })
            toggle.forceActiveFocus()
            verify(findChild(toggle, "focusGlow").visible)
            compare(findChild(toggle, "toggleTrack").border.width, 2)
            keyPress(Qt.Key_Space)
            keyRelease(Qt.Key_Space)
            compare(changes, [false])
            compare(toggle.value, true)
            compare(findChild(toggle, "toggleKnob").x, 27)
            // A held key repeats.
            keyPress(Qt.Key_Return)
            HeldKeys.repeat(toggle, Qt.Key_Return, 2)
            compare(changes.length, 4)
            mouseClick(toggle)
            compare(changes, [false, false, false, false, false])
        }

        function test_selectedTileShowsBarAndBorderAndClearsThemOverTime() {
            const tile = createTemporaryObject(tileComponent, scene, { selected: true, tapAction: press })
            const bar = findChild(tile, "selectionBar")
            compare(bar.width, 3)
            compare(bar.height, 32)
            compare(bar.radius, 3)
            compare(findChild(tile, "tileBox").border.color, Theme.accent)
            compare(findChild(tile, "tileBox").color, Theme.surface)
            tile.selected = false
            // Still drawn right after the change: the fade starts from the full bar. (A wait of a
            // few frames would not hold in a slow build, where one frame can outlast the fade.)
            verify(bar.visible && bar.opacity > 0, "the bar fades out rather than vanishing")
            tryVerify(() => !bar.visible, 1000)
            tryCompare(findChild(tile, "tileBox").border, "color", Theme.border, 1000)
            compare(tile.Accessible.name, "Encore")
        }

        function test_tileEnterActsOncePerKeyDownAndPassesTheRestOn() {
            const tile = createTemporaryObject(tileComponent, scene, { tapAction: press })
            tile.forceActiveFocus()
            keyPress(Qt.Key_Return)
            compare(presses, 1)
            HeldKeys.repeat(tile, Qt.Key_Return, 3)  // held: the repeats pass on
            compare(presses, 1)
            keyRelease(Qt.Key_Return)
            keyPress(Qt.Key_A)
            compare(presses, 1)
        }

        function test_tileTapAnywhereAndLongTitlesCut() {
            const tile = createTemporaryObject(tileComponent, scene,
                                               { tapAction: press, title: "\u05e9\u05dc\u05d5\u05dd <i>x</i> ".repeat(2000) })
            mouseClick(tile, tile.width - 5, tile.height - 5)
            compare(presses, 1)
            const title = findChild(tile, "tileTitle")
            compare(title.lineCount, 1)
            verify(title.truncated)
            compare(tile.leftPadding, 16)
            compare(tile.topPadding, 12)
        }
    }
}
