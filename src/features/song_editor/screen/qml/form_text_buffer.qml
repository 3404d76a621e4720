import QtQuick
import Orvanta.Widgets

// The text buffer of one of the form's fields: an OVTextController that shows the form's text
// property `field` and writes the user's edits back into it (the form decides what an edit does).
OVTextController {
    id: buffer

    property var form: null
    property string field

    readonly property string formText: form && field !== "" ? form[field] : ""

    onFormTextChanged: if (text !== formText) text = formText
    onTextChanged: if (form && field !== "" && form[field] !== text) form[field] = text
    Component.onCompleted: text = formText
}
