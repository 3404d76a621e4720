pragma Singleton
import QtQuick
import Orvanta.Widgets

// Opens the export sheet: showExportSheet(context, source, title) shows it for a song or setlist
// source (songSource(id), setlistSource(id)) and resolves when the sheet closes. Closing it while
// an export runs leaves the export running; the next opening drops it.
QtObject {
    // Loaded on first use: a singleton may not refer to its own module's types.
    property Component _sheet: null

    function songSource(id) { return { kind: "song", id: id } }
    function setlistSource(id) { return { kind: "setlist", id: id } }

    function showExportSheet(context, source, title) {
        if (!_sheet)
            _sheet = Qt.createComponent("ExportSheet.qml")
        return OVDialogs.showOVSheet(context, _sheet, {
            sourceKind: source.kind, sourceId: source.id, title: title })
    }
}
