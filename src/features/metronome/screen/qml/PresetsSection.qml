import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Orvanta.Widgets
import Orvanta.Metronome

// Save the current settings as a preset; the stored presets, each applied by a tap or through its
// menu (Apply, Rename, Delete).
ColumnLayout {
    id: root

    required property var screen
    property QtObject viewModel: null
    required property var presets

    spacing: 16

    function showNameDialog(title, confirmLabel, initialText, action) {
        return OVDialogs.show(root, nameDialog, {
            title: title, confirmLabel: confirmLabel, initialText: initialText, action: action })
    }
    function saveCurrent() {
        showNameDialog("Save Preset", "Save", "", (text, done) => root.viewModel.saveCurrentPreset(text, done))
    }
    function rename(presetId, name) {
        showNameDialog("Rename Preset", "Rename", name,
                       (text, done) => root.viewModel.renamePreset(presetId, text, done))
    }
    function confirmDelete(presetId, name) {
        OVDialogs.show(root, deleteDialog, {
            presetName: name, action: (done) => root.viewModel.deletePreset(presetId, done) })
    }

    Component {
        id: nameDialog
        PresetNameDialog {}
    }
    Component {
        id: deleteDialog
        DeletePresetDialog {}
    }

    OVButton {
        objectName: "save-preset-button"
        label: "Save Current as Preset"
        icon: Icons.save
        variant: OVButton.Secondary
        pressAction: () => root.saveCurrent()
    }

    OVSpinner {
        objectName: "presets-loading"
        visible: root.presets && root.presets.status === MetronomePresetListModel.Loading
        Layout.alignment: Qt.AlignHCenter
        color: Theme.accent
    }
    OVText {
        objectName: "presets-error"
        visible: root.presets && root.presets.status === MetronomePresetListModel.Failed
        Layout.fillWidth: true
        text: "Failed to load presets: " + (root.presets ? root.presets.errorText : "")
        textStyle: Theme.bodyMedium
        color: Theme.error
        wrapMode: Text.WordWrap
    }
    OVText {
        objectName: "presets-empty"
        visible: root.presets && root.presets.status === MetronomePresetListModel.Ready && root.presets.count === 0
        Layout.fillWidth: true
        text: "No presets saved yet."
        textStyle: Theme.bodyMedium
        color: Theme.secondaryText
    }
    Column {
        objectName: "preset-list"
        Layout.fillWidth: true
        spacing: 8

        Repeater {
        model: root.presets && root.presets.status === MetronomePresetListModel.Ready ? root.presets : null

        OVListTile {
            id: tile
            required property var model
            required property int index
            readonly property string presetId: model.presetId
            readonly property string presetName: model.name

            objectName: "preset-tile-" + index
            width: parent ? parent.width : 0
            title: model.name
            subtitle: model.subtitle
            selected: presetId === root.screen.appliedPresetId
            tapAction: () => root.viewModel.applyPreset(presetId)
            trailing: Component {
                OVIconButton {
                    objectName: "preset-menu-button"
                    icon: Icons.moreVert
                    tooltip: "Preset actions"
                    pressAction: () => menu.popup()

                    Basic.Menu {
                        id: menu
                        objectName: "preset-menu"
                        background: Rectangle {
                            implicitWidth: 160
                            radius: Theme.popupMenuRadius
                            color: Theme.raisedSurface
                            border.color: Theme.border
                        }
                        Repeater {
                            model: ["Apply", "Rename", "Delete"]
                            Basic.MenuItem {
                                required property string modelData
                                objectName: "preset-menu-" + modelData.toLowerCase()
                                text: modelData
                                contentItem: OVText {
                                    text: modelData
                                    textStyle: Theme.bodyLarge
                                }
                                background: Rectangle { color: parent.highlighted ? Theme.border : "transparent" }
                                onTriggered: {
                                    if (modelData === "Apply") root.viewModel.applyPreset(tile.presetId)
                                    else if (modelData === "Rename") root.rename(tile.presetId, tile.presetName)
                                    else root.confirmDelete(tile.presetId, tile.presetName)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    }
}
