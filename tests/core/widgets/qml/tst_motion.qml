import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets

// Staggered list entry, the animated background and the live access bar.
Item {
    id: scene
    width: 1000
    height: 800

    OrvantaTestCase {
        id: testCase
        name: "Motion"
        when: windowShown

        property int opens: 0

        function severeLines(lines) { return lines.filter(line => line.startsWith("SEVERE")) }

        function init() {
            opens = 0
            Fakes.takeLogLines()
        }

        Component {
            id: staggerComponent
            OVStaggeredListItem {
                width: 200
                height: 50
                Rectangle { objectName: "row"; width: 200; height: 50; color: "white" }
            }
        }
        Component {
            id: listComponent
            ListView {
                width: 300
                height: 400
                model: 300
                delegate: OVStaggeredListItem {
                    objectName: "stagger" + index
                    index: model.index
                    width: 300
                    height: 40
                    Rectangle { width: 300; height: 40 }
                }
            }
        }
        Component {
            id: backgroundComponent
            OVAnimatedBackground {
                anchors.fill: parent
                Rectangle { objectName: "page"; width: 10; height: 10 }
            }
        }
        Component {
            id: accessComponent
            Item {
                anchors.fill: parent
                property alias bar: bar
                OVLiveAccessBar { id: bar; bottomInset: 10 }
            }
        }

        function test_rowZeroStartsAtOnceAndRowTenAfterFiveHundredMilliseconds() {
            const first = createTemporaryObject(staggerComponent, scene, { index: 0 })
            const tenth = createTemporaryObject(staggerComponent, scene, { index: 10 })
            const createdAt = Date.now()
            const content = (item) => findChild(item, "staggeredContent")
            // A slow build may draw its first frames late, so row zero is waited for; it still has to
            // start while row ten waits.
            tryVerify(() => content(first).opacity > 0, 2000, "row zero starts")
            if (Date.now() - createdAt < 450)
                compare(content(tenth).opacity, 0, "row ten waits while row zero runs")
            compare(tenth.delay, 500)
            wait(300)
            // A busy machine may wake the test late; the row is only sure to wait before 500 ms.
            if (Date.now() - createdAt < 450)
                compare(content(tenth).opacity, 0, "still waiting")
            tryVerify(() => content(tenth).opacity > 0, 2000)
            tryCompare(content(tenth), "opacity", 1, 2000)
        }

        function test_entrySlidesUpFromTenPercentOverThreeHundredMilliseconds() {
            const row = createTemporaryObject(staggerComponent, scene, { index: 0 })
            const content = findChild(row, "staggeredContent")
            const shift = content.transform[0]
            const createdAt = Date.now()
            verify(shift.y > 0 && shift.y <= 5)
            wait(150)
            verify(content.opacity > 0.5, "cubic ease-out is past half at half time: " + content.opacity)
            // Still moving, unless a busy machine woke the test after the 300 ms.
            if (Date.now() - createdAt < 280)
                verify(content.opacity < 1, "still fading in: " + content.opacity)
            tryCompare(shift, "y", 0, 2000)
            compare(content.opacity, 1)
        }

        function test_aRowRemovedDuringItsDelayNeverAnimates() {
            const row = createTemporaryObject(staggerComponent, scene, { index: 4 })
            const content = findChild(row, "staggeredContent")
            row.visible = false
            wait(400)
            compare(content.opacity, 0)
        }

        function test_rowsCreatedByScrollingCountFromTheFirstRowOnScreen() {
            const list = createTemporaryObject(listComponent, scene)
            tryVerify(() => findChild(list, "stagger9") !== null, 1000)
            compare(findChild(list, "stagger9").delay, 450)
            list.positionViewAtIndex(200, ListView.Beginning)
            tryVerify(() => findChild(list, "stagger200") !== null, 1000)
            const row = findChild(list, "stagger200")
            // Counted from the first row on screen, not from the top: in well under its index's 10 s.
            tryCompare(row, "entered", true, 1500)
            verify(row.delay <= 50, "delay " + row.delay)
        }

        function test_orbsFollowTheWindowSizeFromTheirStart() {
            const background = createTemporaryObject(backgroundComponent, scene)
            const orb = findChild(background, "orb0")
            compare(orb.width, 250)
            compare(orb.blur, 150)
            compare(orb.spread, 80)
            fuzzyCompare(orb.color.a, 0.10, 0.01)
            // The window is 1000 x 800 here: the first orb starts at (625, 115) and circles from there.
            const w = background.windowWidth, h = background.windowHeight
            compare(w, scene.Window.width)
            const expected = KitMath.orbTopLeft(0, w, h, orb.progress)
            fuzzyCompare(orb.x, expected.x, 0.001)
            compare(KitMath.orbTopLeft(0, 1000, 800, 0), Qt.point(625, 115))
            verify(background.running)
            const before = orb.progress
            tryVerify(() => orb.progress !== before, 2000, "the orbs move")
            verify(findChild(background, "page") !== null)
            compare(findChild(background, "page").parent.parent, background)
        }

        function test_accessBarPlacementAndLook() {
            const holder = createTemporaryObject(accessComponent, scene)
            const bar = holder.bar
            compare(bar.width, 56)
            compare(bar.x + bar.width / 2, scene.width / 2)
            compare(bar.y + bar.height, scene.height - 24 - 10)
            compare(findChild(bar, "accessGlow").blur, 20)
            compare(findChild(bar, "accessGlow").spread, -4)
            compare(findChild(bar, "accessPlay").size, 28)
            compare(bar.Accessible.name, "Open live view")
        }

        function test_twoQuickTapsOpenOnceAndBusyClearsWhenDone() {
            const holder = createTemporaryObject(accessComponent, scene)
            const bar = holder.bar
            let finish = null
            bar.openAction = () => { opens += 1; return new Promise((resolve) => { finish = resolve }) }
            mouseClick(bar)
            mouseClick(bar)
            compare(opens, 1)
            verify(bar.busy)
            compare(bar.Accessible.name, "Saving changes\u2026")
            verify(findChild(bar, "accessSpinner").visible)
            fuzzyCompare(findChild(bar, "accessCircle").color.a, 0.6, 0.01)
            finish()
            tryCompare(bar, "busy", false, 1000)
            compare(severeLines(Fakes.takeLogLines()), [])
        }

        function test_failuresClearBusyAndReachTheUnhandledErrorHandler_data() {
            return [
                { tag: "throws at once", action: () => { throw new Error("boom") } },
                { tag: "rejects", action: () => Promise.reject(new Error("boom")) },
            ]
        }
        function test_failuresClearBusyAndReachTheUnhandledErrorHandler(data) {
            const holder = createTemporaryObject(accessComponent, scene)
            const bar = holder.bar
            bar.openAction = data.action
            mouseClick(bar)
            tryCompare(bar, "busy", false, 1000)
            let severe = []
            tryVerify(() => (severe = severe.concat(severeLines(Fakes.takeLogLines()))).length > 0, 1000)
            compare(severe.length, 1, severe.join("\n"))
            verify(severe[0].indexOf("Unhandled async error.") >= 0 && severe[0].indexOf("boom") >= 0, severe[0])
        }

        function test_theBarHasNoKeyboardActivation() {
            const holder = createTemporaryObject(accessComponent, scene)
            holder.bar.openAction = () => { opens += 1 }
            holder.bar.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(opens, 0)
        }
    }
}
