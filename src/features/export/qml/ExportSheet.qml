import QtQuick
import QtQuick.Layouts
import Orvanta.App
import Orvanta.Widgets

// The export sheet's content: the options, progress, completion or failure view of the export
// controller's state. Opened through ExportSheets.showExportSheet, it makes the controller of this
// opening (its choices live as long as the sheet); a test may hand one in as `controller`.
Item {
    id: root

    property var sheet: null
    property string sourceKind
    property string sourceId
    property string title
    property var controller: null

    readonly property string view: controller ? controller.view : "options"

    objectName: "exportSheet"
    implicitHeight: column.implicitHeight + 48

    Component.onCompleted: {
        if (!controller && sourceKind !== "")
            controller = App.entry("exportSheetFactoryProvider").create(sourceKind, sourceId, title, root)
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onTransientMessage(text) { messageBox.show(text) }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 8
        width: root.width - 48
        spacing: 0

        ExportOptionsView {
            visible: root.view === "options"
            Layout.fillWidth: true
            controller: root.controller
        }
        ExportProgressView {
            visible: root.view === "progress"
            Layout.fillWidth: true
            controller: root.controller
        }
        ExportResultView {
            visible: root.view === "complete" || root.view === "failed"
            Layout.fillWidth: true
            controller: root.controller
            failed: root.view === "failed"
        }
    }

    OVTransientMessage {
        id: messageBox
    }
}
