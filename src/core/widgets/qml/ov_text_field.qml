import QtQuick
import QtQuick.Templates as T
import Orvanta.Widgets

// A filled single-line text field over the owner's `controller` (an OVTextController). Enter calls
// `submitAction` with the text. `keyboardType` "number" only hints on-screen keyboards: any text is
// accepted. A non-empty `errorText` draws the error outline and the message below the field. The
// right-click menu (`contextMenu`) is built at the first right-click; null before.
Item {
    id: root

    property OVTextController controller: null
    property string label: ""
    property string hint: ""
    property var submitAction: null
    property string keyboardType: "text"
    property bool autofocus: false
    property string errorText: ""

    readonly property alias text: input.text
    readonly property alias input: input
    readonly property OVTextFieldMenu contextMenu: _menu
    property OVTextFieldMenu _menu: null
    readonly property bool hasError: errorText !== ""

    implicitWidth: 280
    implicitHeight: input.height + (hasError ? error.implicitHeight + 4 : 0)
    activeFocusOnTab: false

    T.TextField {
        id: input
        objectName: "textInput"
        width: parent.width
        implicitHeight: root.label !== "" ? 56 : 48
        leftPadding: Theme.inputPaddingH
        rightPadding: Theme.inputPaddingH
        topPadding: root.label !== "" ? 28 : Theme.inputPaddingV
        bottomPadding: root.label !== "" ? 6 : Theme.inputPaddingV
        verticalAlignment: TextInput.AlignVCenter
        font: Theme.bodyLarge.font
        color: Theme.text
        selectionColor: Theme.accentGlow
        selectedTextColor: Theme.text
        placeholderTextColor: Theme.secondaryText
        selectByMouse: true
        echoMode: TextInput.Normal
        inputMethodHints: root.keyboardType === "number" ? Qt.ImhDigitsOnly | Qt.ImhPreferNumbers : Qt.ImhNone

        Accessible.name: root.label !== "" ? root.label : root.hint

        background: Rectangle {
            objectName: "textFieldOutline"
            radius: Theme.inputRadius
            color: Theme.surface
            border.width: input.activeFocus && !root.hasError ? 2 : 1
            border.color: root.hasError ? Theme.error : input.activeFocus ? Theme.accent : Theme.border
        }

        OVText {
            objectName: "textFieldLabel"
            readonly property bool floating: input.activeFocus || input.length > 0
            visible: root.label !== ""
            x: Theme.inputPaddingH
            y: floating ? 6 : (input.height - height) / 2
            width: input.width - 2 * Theme.inputPaddingH
            text: root.label
            textStyle: floating ? Theme.labelMedium : Theme.bodyMedium
            color: root.hasError ? Theme.error : floating && input.activeFocus ? Theme.accent : Theme.secondaryText
            Behavior on y {
                NumberAnimation { duration: Theme.stateDuration }
            }
        }
        OVText {
            objectName: "textFieldHint"
            visible: input.length === 0 && (root.label === "" || input.activeFocus)
            x: input.leftPadding
            y: input.topPadding + (input.height - input.topPadding - input.bottomPadding - height) / 2
            width: input.width - input.leftPadding - input.rightPadding
            text: root.hint
            textStyle: Theme.bodyMedium
        }

        onTextEdited: if (root.controller) root.controller.text = text
        onSelectionStartChanged: if (root.controller) root.controller.selectionStart = selectionStart
        onSelectionEndChanged: if (root.controller) root.controller.selectionEnd = selectionEnd
        onAccepted: if (typeof root.submitAction === "function") root.submitAction(text)

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                if (!root._menu)
                    root._menu = menuComponent.createObject(root, { field: input })
                root._menu.popup(input, eventPoint.position.x, eventPoint.position.y)
            }
        }
    }

    OVText {
        id: error
        objectName: "textFieldError"
        anchors.top: input.bottom
        anchors.topMargin: 4
        x: Theme.inputPaddingH
        width: parent.width - 2 * Theme.inputPaddingH
        visible: root.hasError
        text: root.errorText
        textStyle: Theme.bodySmall
        color: Theme.error
    }

    Component {
        id: menuComponent
        OVTextFieldMenu {}
    }

    Connections {
        target: root.controller
        function onTextChanged() {
            if (input.text !== root.controller.text)
                input.text = root.controller.text
        }
    }

    Component.onCompleted: {
        if (controller)
            input.text = controller.text
        if (autofocus)
            input.forceActiveFocus()
    }
}
