import QtQuick
import QtTest
import Orvanta.Testing
import Orvanta.Widgets

// Dropdown card and its sheet, stepper, slider and text field.
Item {
    id: scene
    width: 480
    height: 800

    OrvantaTestCase {
        id: testCase
        name: "SelectionControls"
        when: windowShown

        property var reported: []

        function init() {
            reported = []
        }
        function record(value) { reported.push(value) }
        function openSheetOf(card) {
            mouseClick(card)
            const sheet = card._sheet
            verify(sheet !== null)
            tryCompare(sheet, "opened", true, 2000)
            return sheet
        }

        Component {
            id: dropdownComponent
            OVDropdownCard {
                width: 300
                label: "Beat Unit"
                value: 4
                options: [1, 2, 4, 8, 16]
                labelOf: (v) => "1/" + v
            }
        }
        Component {
            id: sliderComponent
            OVSlider { width: 400; min: 20; max: 320; divisions: 300; value: 120 }
        }
        Component {
            id: fieldComponent
            OVTextField { width: 300 }
        }
        Component {
            id: controllerComponent
            OVTextController {}
        }
        Component {
            id: stepperComponent
            OVStepper { width: 300; label: "BPM Step Size"; value: 5 }
        }

        function test_dropdownShowsCaptionAndValue() {
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record })
            compare(findChild(card, "dropdownValue").text, "1/4")
            compare(card.Accessible.name, "Beat Unit: 1/4")
            compare(card.padding, 16)
        }

        function test_pickingTheCurrentOptionStillReportsIt() {
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record })
            const sheet = openSheetOf(card)
            const current = findChild(sheet.contentItem, "option2")
            verify(findChild(current, "optionCheck").visible)
            verify(!findChild(findChild(sheet.contentItem, "option1"), "optionCheck").visible)
            mouseClick(current)
            compare(reported, [4])
            tryCompare(card, "_sheet", null, 2000)
        }

        function test_dismissingTheSheetReportsNothing_data() {
            return [{ tag: "escape" }, { tag: "tap outside" }]
        }
        function test_dismissingTheSheetReportsNothing(data) {
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record })
            const sheet = openSheetOf(card)
            if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(scene, scene.width / 2, 10)
            tryCompare(card, "_sheet", null, 2000)
            compare(reported, [])
        }

        // The sheet spans the window's foot wherever the card sits (a card inside a scrolled page or
        // a centred column once pushed the sheet off the window by its own position).
        function test_theSheetSpansTheFootOfTheWindowWhereverTheCardIs_data() {
            return [{ tag: "at the origin", x: 0, y: 0 }, { tag: "low and right", x: 170, y: 600 }]
        }
        function test_theSheetSpansTheFootOfTheWindowWhereverTheCardIs(data) {
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record, x: data.x, y: data.y })
            const sheet = openSheetOf(card)
            const topLeft = sheet.background.mapToItem(scene, 0, 0)
            compare(topLeft.x, 0)
            compare(topLeft.y + sheet.height, scene.height)
            compare(sheet.width, scene.width)
            keyClick(Qt.Key_Escape)
            tryCompare(card, "_sheet", null, 2000)
        }

        function test_fortyOptionsScrollInAtMostHalfTheWindow() {
            const options = []
            for (let i = 0; i < 40; ++i) options.push(i)
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record, options: options, value: 39 })
            const sheet = openSheetOf(card)
            verify(sheet.height <= scene.height / 2, sheet.height)
            const list = findChild(sheet.contentItem, "optionsList")
            verify(list.contentHeight > list.height)
            verify(list.interactive)
            compare(sheet.background.children[0].color, Theme.raisedSurface)
            keyClick(Qt.Key_Escape)
            tryCompare(card, "_sheet", null, 2000)
        }

        function test_enterOpensTheSheetOncePerKeyDown() {
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record })
            card.forceActiveFocus()
            keyPress(Qt.Key_Return)
            const sheet = card._sheet
            verify(sheet !== null)
            HeldKeys.repeat(card, Qt.Key_Return, 3)
            compare(card._sheet, sheet)
            tryCompare(sheet, "opened", true, 2000)
            keyClick(Qt.Key_Escape)
            tryCompare(card, "_sheet", null, 2000)
        }

        function test_noOptionsOrAnUnknownValue() {
            const card = createTemporaryObject(dropdownComponent, scene, { changeAction: record, options: [], value: 7 })
            compare(findChild(card, "dropdownValue").text, "1/7")
            const sheet = openSheetOf(card)
            compare(findChild(sheet.contentItem, "optionsList").count, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(card, "_sheet", null, 2000)
            card.options = [1, 2]
            const again = openSheetOf(card)
            verify(!findChild(findChild(again.contentItem, "option0"), "optionCheck").visible)
            verify(!findChild(findChild(again.contentItem, "option1"), "optionCheck").visible)
            keyClick(Qt.Key_Escape)
            tryCompare(card, "_sheet", null, 2000)
            compare(reported, [])
        }

        function test_stepperWithoutDecrementStillIncrements() {
            let ups = 0
            const stepper = createTemporaryObject(stepperComponent, scene, { incrementAction: () => { ups += 1 } })
            const minus = findChild(stepper, "stepperDecrement")
            const plus = findChild(stepper, "stepperIncrement")
            verify(!minus.interactive)
            mouseClick(minus)
            mouseClick(plus)
            compare(ups, 1)
            compare(findChild(stepper, "stepperValue").text, "5")
            compare(findChild(stepper, "stepperValue").width, 32)
        }

        function test_sliderYieldsOnlySnappedValuesOnUserMoves() {
            const slider = createTemporaryObject(sliderComponent, scene, { changeAction: record })
            const control = findChild(slider, "sliderControl")
            for (let x = 30; x < 380; x += 37)
                mouseClick(control, x, control.height / 2)
            verify(reported.length > 5)
            for (const v of reported)
                compare(v, Math.round(v), "whole BPM: " + v)
            // The owner did not take the values: the slider still shows its own.
            compare(control.value, 120)
            slider.value = 200
            compare(control.value, 200)
            const count = reported.length
            slider.value = 1000
            compare(control.value, 320)
            compare(reported.length, count, "owner changes report nothing")
        }

        function test_sliderWithoutActionIsDisabledAndContinuousWithZeroDivisions() {
            const slider = createTemporaryObject(sliderComponent, scene, { divisions: 0 })
            verify(!slider.enabled)
            mouseClick(findChild(slider, "sliderControl"), 50, 24)
            compare(findChild(slider, "sliderControl").value, 120)
            slider.changeAction = record
            mouseClick(findChild(slider, "sliderControl"), 101, 24)
            verify(reported.length >= 1)
            verify(reported.every((v) => v > 20 && v < 320 && v !== Math.round(v)), "continuous: " + reported)
            compare(findChild(slider, "sliderActiveTrack").height, 4)
            compare(findChild(slider, "sliderThumb").width, 20)
        }

        function test_textFieldEditsItsControllerAndSubmitsOnEnter() {
            const controller = createTemporaryObject(controllerComponent, scene, { text: "Intro" })
            let submitted = null
            const field = createTemporaryObject(fieldComponent, scene, {
                controller: controller, autofocus: true, label: "Name", keyboardType: "number",
                submitAction: (t) => { submitted = t }
            })
            const input = findChild(field, "textInput")
            verify(input.activeFocus)
            compare(input.text, "Intro")
            compare(findChild(field, "textFieldOutline").border.width, 2)
            compare(findChild(field, "textFieldOutline").border.color, Theme.accent)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_X)
            compare(controller.text, "Introx", "a numeric hint accepts any text")
            keyClick(Qt.Key_Return)
            compare(submitted, "Introx")
            controller.text = "Outro"
            compare(input.text, "Outro")
        }

        function test_textFieldErrorOutlineAndMessage() {
            const field = createTemporaryObject(fieldComponent, scene, { errorText: "Name is required" })
            const outline = findChild(field, "textFieldOutline")
            compare(outline.border.color, Theme.error)
            compare(outline.border.width, 1)
            compare(outline.radius, 8)
            verify(findChild(field, "textFieldError").visible)
            field.errorText = ""
            compare(outline.border.color, Theme.border)
        }

        function test_textFieldRightClickOffersTheEditMenu() {
            const controller = createTemporaryObject(controllerComponent, scene, { text: "Verse" })
            const field = createTemporaryObject(fieldComponent, scene, { controller: controller })
            const input = findChild(field, "textInput")
            input.forceActiveFocus()
            input.selectAll()
            mouseClick(input, 20, input.height / 2, Qt.RightButton)
            const menu = field.contextMenu
            tryCompare(menu, "opened", true, 2000)
            compare(menu.count, 4)
            compare([0, 1, 2, 3].map((i) => menu.itemAt(i).text), ["Cut", "Copy", "Paste", "Select All"])
            verify(menu.itemAt(1).enabled)
            menu.close()
            tryCompare(menu, "visible", false, 2000)
        }
    }
}
