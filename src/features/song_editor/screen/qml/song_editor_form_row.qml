import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// One row of the form's list (SongEditorSections.formRows), by its kind: a section's heading, an
// item tile with its Edit / Delete menu, the preview's caption, or one expanded accent row. Each
// row keeps the gap above it, so the list itself has no spacing. `spec` is the row's section
// ({objectName, heading, addKey, emptyText, add, edit, remove}); `count` and `unavailableText` are
// its section's.
Item {
    id: row

    required property int index
    required property var model
    property var spec: null
    property int count: 0
    property string unavailableText: ""
    property bool captionShown: false

    readonly property int kind: model.kind
    readonly property int gap: kind === SongEditorSections.Tile ? 8
                               : kind === SongEditorSections.ExpandedRow ? 4
                               : kind === SongEditorSections.Caption && !captionShown ? 0 : 16

    height: loader.item ? gap + loader.item.height : 0

    Component {
        id: headingComponent
        SongEditorSectionHeading {
            objectName: row.spec.objectName
            heading: row.spec.heading
            addKey: row.spec.addKey
            emptyText: row.spec.emptyText
            count: row.count
            unavailableText: row.unavailableText
            addAction: row.spec.add
        }
    }
    Component {
        id: tileComponent
        OVListTile {
            id: tile
            readonly property string itemId: row.model.itemId

            objectName: row.model.tileKey
            title: row.model.title
            subtitle: row.model.subtitle
            trailing: itemId !== "" ? menuComponent : null

            Component {
                id: menuComponent
                OVMenuButton {
                    objectName: "tileMenuButton"
                    entries: ["Edit", "Delete"]
                    selectAction: entry => {
                        if (entry === "Edit" && typeof row.spec.edit === "function")
                            row.spec.edit(tile.itemId)
                        else if (entry === "Delete" && typeof row.spec.remove === "function")
                            row.spec.remove(tile.itemId)
                    }
                }
            }
        }
    }
    Component {
        id: captionComponent
        OVText {
            objectName: "expandedCaption"
            visible: row.captionShown
            height: visible ? implicitHeight : 0
            text: "EXPANDED VIEW"
            font.family: Theme.fontSans
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 2
            color: Theme.mutedText
        }
    }
    Component {
        id: expandedComponent
        OVExpandedAccentRow {
            objectName: "expandedRow" + row.model.partRow
            label: row.model.label
            accents: row.model.accents
        }
    }

    Loader {
        id: loader
        y: row.gap
        width: row.width
        sourceComponent: row.kind === SongEditorSections.Heading ? headingComponent
                         : row.kind === SongEditorSections.Tile ? tileComponent
                         : row.kind === SongEditorSections.Caption ? captionComponent
                         : expandedComponent
    }
}
