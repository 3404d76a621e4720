import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The song editor's one scrolling form, top to bottom: the "Save failed" line, Title, the tempo
// section, the meter row, count-in, End bar, the tempo map, loops, song events, beat patterns, the
// expanded accent preview, linked audio and Regenerate Beatmap. The preview's rows are the list's
// own rows, so only the rows in view are built; everything above them is the list's header and
// everything below its footer. The screen (`editor`) runs the item operations.
ListView {
    id: list
    objectName: "songEditorScrollView"

    property QtObject form: null
    property SongEditorSections sections: null
    property var editor: null
    property bool mobile: false

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    leftMargin: 16
    rightMargin: 16
    spacing: 4
    model: sections ? sections.expandedRows : null

    header: Column {
        id: top
        width: list.width - list.leftMargin - list.rightMargin
        topPadding: 16
        bottomPadding: 8
        spacing: 16

        OVText {
            objectName: "songEditorSaveErrorText"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: list.form ? list.form.saveErrorText : ""
            textStyle: Theme.bodyMedium
            color: Theme.error
        }

        OVTextField {
            id: titleField
            objectName: "songEditorTitleField"
            width: parent.width
            label: "Title"
            controller: FormTextBuffer { form: list.form; field: "titleText" }
            errorText: list.form ? list.form.titleError : ""
            // The keyboard's action moves on to the next field.
            submitAction: () => titleField.input.nextItemInFocusChain(true).forceActiveFocus()
        }

        SongTempoField {
            width: parent.width
            sliderKey: "songEditorBpmSlider"
            fieldKey: "songEditorBpmField"
            caption: "Start BPM"
            bpm: list.form ? list.form.startBpm : 120
            textController: FormTextBuffer { form: list.form; field: "startBpmText" }
            errorText: list.form ? list.form.startBpmError : ""
            changeAction: bpm => list.form.setStartBpm(bpm)
        }

        SongMeterSelectorRow {
            width: parent.width
            beatsPerBarKey: "songEditorBeatsPerBarField"
            beatUnitKey: "songEditorBeatUnitField"
            beatsPerBar: list.form ? list.form.beatsPerBar : 4
            beatUnit: list.form ? list.form.beatUnit : 4
            beatsPerBarAction: value => list.form.beatsPerBar = value
            beatUnitAction: value => list.form.beatUnit = value
        }

        CountInSection {
            width: parent.width
            form: list.form
        }

        OVTextField {
            objectName: "songEditorEndBarField"
            width: parent.width
            label: "End bar"
            keyboardType: "number"
            controller: FormTextBuffer { form: list.form; field: "endBarText" }
            errorText: list.form ? list.form.endBarError : ""
        }

        SongEditorItemSection {
            objectName: "songEditorTempoMapSection"
            width: parent.width
            heading: "Tempo map"
            addKey: "songEditorAddTempoChangeButton"
            tiles: list.sections ? list.sections.tempoMap : null
            count: list.sections ? list.sections.tempoMap.count : 0
            unavailableText: list.sections ? list.sections.tempoMapUnavailableText : ""
            addAction: () => list.editor.addTempoChange()
            editAction: id => list.editor.editTempoChange(id)
            deleteAction: id => list.form.deleteTempoChange(id)
        }

        SongEditorItemSection {
            objectName: "songEditorLoopsSection"
            width: parent.width
            heading: "Loops"
            addKey: "songEditorAddLoopButton"
            emptyText: "No loops yet"
            tiles: list.sections ? list.sections.loops : null
            count: list.sections ? list.sections.loopCount : 0
            addAction: () => list.editor.addLoop()
            editAction: id => list.editor.editLoop(id)
            deleteAction: id => list.form.deleteLoop(id)
        }

        SongEditorItemSection {
            objectName: "songEditorSongEventsSection"
            width: parent.width
            heading: "Song events"
            addKey: "songEditorAddSongEventButton"
            emptyText: "No song events yet"
            tiles: list.sections ? list.sections.songEvents : null
            count: list.sections ? list.sections.songEventCount : 0
            addAction: () => list.editor.addSongEvent()
            editAction: id => list.editor.editSongEvent(id)
            deleteAction: id => list.form.deleteSongEvent(id)
        }

        SongEditorItemSection {
            objectName: "songEditorBeatPatternsSection"
            width: parent.width
            heading: "Beat patterns"
            addKey: "songEditorAddBeatPatternButton"
            emptyText: "No beat patterns yet"
            tiles: list.sections ? list.sections.beatPatterns : null
            count: list.sections ? list.sections.beatPatternCount : 0
            addAction: () => list.editor.addBeatPattern()
            editAction: id => list.editor.editBeatPattern(id)
            deleteAction: id => list.form.deleteBeatPattern(id)
        }

        OVText {
            objectName: "expandedCaption"
            visible: list.count > 0
            text: "EXPANDED VIEW"
            font.family: Theme.fontSans
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 2
            color: Theme.mutedText
        }
    }

    delegate: OVExpandedAccentRow {
        required property int index
        required property var model

        objectName: "expandedRow" + index
        label: model.label
        accents: model.accents
    }

    footer: Column {
        width: list.width - list.leftMargin - list.rightMargin
        topPadding: 16
        spacing: 24

        LinkedAudioSection {
            width: parent.width
            form: list.form
            attachAction: list.editor ? list.editor.attachLinkedAudio : null
            replaceAction: list.editor ? list.editor.replaceLinkedAudio : null
            removeAction: list.editor ? list.editor.removeLinkedAudio : null
            editor: list.editor ? list.editor.inlineLinkedAudioEditor : null
        }

        OVButton {
            objectName: "songEditorRegenerateBeatmapButton"
            readonly property bool regenerating: list.form ? list.form.isRegenerating : false
            label: regenerating ? "Regenerating..." : "Regenerate Beatmap"
            variant: OVButton.Primary
            pressAction: regenerating || !list.form ? null : () => list.form.regenerateBeatmap()
        }

        // Room at the end: the live access bar floats over the form on the mobile variant.
        Item { width: 1; height: list.mobile ? 96 : 8 }
    }
}
