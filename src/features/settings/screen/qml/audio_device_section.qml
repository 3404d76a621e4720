import QtQuick
import QtQuick.Layouts
import Orvanta.Widgets
import Orvanta.Settings

// The output device: made with the section (it reads the current device, then lists them), gone
// with it. A spinner while the list loads; then the device card and a refresh button.
Item {
    id: section

    required property SettingsSectionFactory sections
    property var root: null
    property QtObject model: null

    implicitHeight: model && !model.loading ? content.implicitHeight : spinner.height + 16

    Component.onCompleted: model = sections.audioDeviceSection(section, root)

    OVSpinner {
        id: spinner
        objectName: "deviceSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        size: 28
        strokeWidth: 3
        visible: !section.model || section.model.loading
    }

    ColumnLayout {
        id: content
        width: parent.width
        visible: section.model !== null && !section.model.loading
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            OVDropdownCard {
                objectName: "outputDeviceCard"
                Layout.fillWidth: true
                label: "Output Device"
                value: section.model ? section.model.currentIndex : -1
                options: section.model ? section.model.devices.map((device, index) => index) : []
                labelOf: index => section.model && index >= 0 && index < section.model.devices.length
                                  ? section.model.devices[index].name : ""
                changeAction: index => section.model.select(index)
            }
            OVIconButton {
                objectName: "refreshDevicesButton"
                icon: Icons.refresh
                tooltip: "Refresh devices"
                pressAction: () => section.model.refresh()
            }
        }
        OVText {
            objectName: "deviceError"
            Layout.fillWidth: true
            visible: section.model !== null && section.model.errorText !== ""
            text: section.model ? section.model.errorText : ""
            textStyle: Theme.bodySmall
            color: Theme.error
            wrapMode: Text.WordWrap
        }
    }
}
