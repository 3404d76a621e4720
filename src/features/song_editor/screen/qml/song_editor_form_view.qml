import QtQuick
import Orvanta.Widgets
import Orvanta.SongEditor

// The song editor's one scrolling form, top to bottom: the "Save failed" line, Title, the tempo
// section, the meter row, count-in, End bar, the tempo map, loops, song events, beat patterns, the
// expanded accent preview, linked audio and Regenerate Beatmap. The fields are the list's header
// and linked audio with Regenerate its footer; the sections' headings and tiles and the preview's
// rows are the list's own rows (SongEditorSections.formRows), so a song of thousands of items
// builds only the rows in view. The screen (`editor`) runs the item operations.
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
    model: sections ? sections.formRows : null

    header: Column {
        id: top
        width: list.width - list.leftMargin - list.rightMargin
        topPadding: 16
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
    }

    // The sections' texts and operations, by SongEditorSections.Section.
    readonly property var sectionSpecs: [
        { objectName: "songEditorTempoMapSection", heading: "Tempo map", addKey: "songEditorAddTempoChangeButton",
          emptyText: "", add: () => list.editor.addTempoChange(), edit: id => list.editor.editTempoChange(id),
          remove: id => list.form.deleteTempoChange(id) },
        { objectName: "songEditorLoopsSection", heading: "Loops", addKey: "songEditorAddLoopButton",
          emptyText: "No loops yet", add: () => list.editor.addLoop(), edit: id => list.editor.editLoop(id),
          remove: id => list.form.deleteLoop(id) },
        { objectName: "songEditorSongEventsSection", heading: "Song events", addKey: "songEditorAddSongEventButton",
          emptyText: "No song events yet", add: () => list.editor.addSongEvent(),
          edit: id => list.editor.editSongEvent(id), remove: id => list.form.deleteSongEvent(id) },
        { objectName: "songEditorBeatPatternsSection", heading: "Beat patterns",
          addKey: "songEditorAddBeatPatternButton", emptyText: "No beat patterns yet",
          add: () => list.editor.addBeatPattern(), edit: id => list.editor.editBeatPattern(id),
          remove: id => list.form.deleteBeatPattern(id) }
    ]
    function sectionCount(section) {
        if (!sections)
            return 0
        switch (section) {
        case SongEditorSections.TempoMap: return sections.tempoMap.count
        case SongEditorSections.Loops: return sections.loopCount
        case SongEditorSections.SongEvents: return sections.songEventCount
        case SongEditorSections.BeatPatterns: return sections.beatPatternCount
        }
        return 0
    }

    delegate: SongEditorFormRow {
        width: list.width - list.leftMargin - list.rightMargin
        spec: model.section >= 0 ? list.sectionSpecs[model.section] : null
        count: list.sectionCount(model.section)
        unavailableText: model.section === SongEditorSections.TempoMap && list.sections
                         ? list.sections.tempoMapUnavailableText : ""
        captionShown: list.sections ? list.sections.expandedRows.count > 0 : false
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
