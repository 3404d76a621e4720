import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets

// Asks a yes-or-no question: the message, then Cancel (secondary, no) and the confirm button
// (destructive unless `destructive` is false, yes). Resolves true on yes, false on Cancel, undefined
// when dismissed; anything but true is a no. Open it with OVDialogs.show(context, component,
// {title: "Delete Song", message: "...", confirmLabel: "Delete"}).
OVDialog {
    id: dialog

    property string message: ""
    property string confirmLabel: "Delete"
    property bool destructive: true

    objectName: "confirmDialog"

    contentItem: ColumnLayout {
        spacing: 24

        OVText {
            objectName: "confirmMessage"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: dialog.message
            textStyle: Theme.bodyLarge
            wrapMode: Text.Wrap
            maximumLineCount: 8
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            OVButton {
                objectName: "confirmCancel"
                label: "Cancel"
                variant: OVButton.Secondary
                pressAction: () => dialog.finish(false)
            }
            OVButton {
                objectName: "confirmAccept"
                label: dialog.confirmLabel
                variant: dialog.destructive ? OVButton.Destructive : OVButton.Primary
                pressAction: () => dialog.finish(true)
            }
        }
    }
}
