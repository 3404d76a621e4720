import QtQuick

// The owner's text buffer of an OVTextField: the field edits `text` in place and reports its
// selection here; the owner reads the text from it or sets it to change the field.
QtObject {
    property string text: ""
    property int selectionStart: 0
    property int selectionEnd: 0
}
