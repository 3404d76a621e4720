import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// The frame of a library list (songs, setlists). Standalone (a page of its own): the animated
// background, an app bar with `title` and a floating add button. Otherwise a column for a pane: a
// header row with `title` filling it and the primary `createLabel` button with the add icon. Both
// buttons call `createAction`; the content fills the rest.
Item {
    id: page

    property bool standalone: false
    property string title
    property string createLabel
    property var createAction: null
    default property alias content: body.data

    Loader {
        anchors.fill: parent
        active: page.standalone
        sourceComponent: OVAnimatedBackground {}
    }

    OVAppBar {
        id: appBar
        objectName: "appBar"
        visible: page.standalone
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? implicitHeight : 0
        title: page.title
    }

    RowLayout {
        id: header
        objectName: "listHeader"
        visible: !page.standalone
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: visible ? 16 : 0
        height: visible ? implicitHeight : 0
        spacing: 12

        OVText {
            objectName: "listHeaderTitle"
            Layout.fillWidth: true
            text: page.title
            textStyle: Theme.headlineSmall
        }
        OVButton {
            objectName: "listCreateButton"
            label: page.createLabel
            icon: Icons.add
            pressAction: page.createAction
        }
    }

    Item {
        id: body
        objectName: "listBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: page.standalone ? appBar.bottom : header.bottom
        anchors.topMargin: page.standalone ? 0 : 8
        anchors.bottom: parent.bottom
    }

    OVFloatingActionButton {
        objectName: "listCreateFab"
        visible: page.standalone
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: Icons.add
        tooltip: page.createLabel
        pressAction: page.createAction
    }
}
