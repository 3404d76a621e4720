import QtQuick

// The song editor's page for one song id.
Item {
    property string songId
    property bool standalone: false
}
