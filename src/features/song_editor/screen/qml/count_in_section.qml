import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The count-in switch and, while it is on, the Count-in bars field.
Column {
    id: section

    property QtObject form: null

    spacing: 8

    Item {
        width: parent.width
        height: Math.max(caption.implicitHeight, toggle.implicitHeight)

        OVText {
            id: caption
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Count-in"
            textStyle: Theme.titleMedium
        }
        OVToggle {
            id: toggle
            objectName: "songEditorCountInToggle"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: section.form ? section.form.countInEnabled : false
            changeAction: on => section.form.countInEnabled = on
        }
    }

    OVTextField {
        objectName: "songEditorCountInBarsField"
        visible: section.form ? section.form.countInEnabled : false
        width: parent.width
        label: "Count-in bars"
        keyboardType: "number"
        controller: FormTextBuffer { form: section.form; field: "countInBarsText" }
        errorText: section.form ? section.form.countInBarsError : ""
    }
}
