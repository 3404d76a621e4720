/*
 * Keeps the song editor's section lists in step with a form. Tempo map tiles and expanded accent
 * rows come from the target's draft song; loop, event and pattern tiles come from the form model's
 * rows. setForm wires each form signal to refreshParts with only the parts that signal can affect.
 * Each rebuild first compares a snapshot of its inputs, so an unchanged draft skips the work. The
 * constructor joins all part models once into formRows_, the single list the form shows.
 */
#include "features/song_editor/screen/song_editor_sections.h"

#include "features/song_editor/screen/tempo_map_rows.h"
#include "features/song_editor/song_editor_form_model.h"

#include <QVariantMap>

namespace orvanta {

namespace {

// A row's id becomes the item id, and with the prefix it becomes the key: id "a1" with prefix
// "songLoopTile-" gives key "songLoopTile-a1". Missing fields become empty strings.
std::vector<SongEditorTile> tilesOf(const QVariantList& rows, const QString& keyPrefix) {
    std::vector<SongEditorTile> tiles;
    tiles.reserve(static_cast<std::size_t>(rows.size()));
    for (const QVariant& value : rows) {
        const QVariantMap row = value.toMap();
        const QString id = row.value(QStringLiteral("id")).toString();
        tiles.push_back({keyPrefix + id, id, row.value(QStringLiteral("title")).toString(),
                         row.value(QStringLiteral("subtitle")).toString()});
    }
    return tiles;
}

}  // namespace

SongEditorSections::SongEditorSections(QObject* parent) : QObject(parent) {
    // Each section adds a heading row and then its tile model, both tagged with the section
    // number; the caption and expanded rows come after the four sections.
    const auto section = [this](Section which, SongEditorTileModel& tiles) {
        formRows_.appendRow(static_cast<int>(RowKind::Heading), static_cast<int>(which));
        formRows_.append(&tiles, static_cast<int>(RowKind::Tile), static_cast<int>(which));
    };
    section(Section::TempoMap, tempoMap_);
    section(Section::Loops, loops_);
    section(Section::SongEvents, songEvents_);
    section(Section::BeatPatterns, beatPatterns_);
    formRows_.appendRow(static_cast<int>(RowKind::Caption));
    formRows_.append(&expandedRows_, static_cast<int>(RowKind::ExpandedRow));
}

void SongEditorSections::setForm(QObject* form) {
    if (form == form_) return;
    if (form_) QObject::disconnect(form_, nullptr, this, nullptr);
    form_ = form;
    target_ = SongEditorFormModel::itemTarget(form);
    if (auto* model = qobject_cast<SongEditorFormModel*>(form)) {
        // Each list follows what it is made of; a delivery that changes neither costs nothing.
        connect(model, &SongEditorFormModel::draftChanged, this, [this] { refreshParts(true, false); });
        connect(model, &SongEditorFormModel::itemsChanged, this, [this] { refreshParts(false, true); });
        // A status change asks for no part, but it still lets refreshParts notice another song and
        // rebuild everything.
        connect(model, &SongEditorFormModel::statusChanged, this, [this] { refreshParts(false, false); });
        connect(model, &SongEditorFormModel::statusChanged, this, &SongEditorSections::songTitleChanged);
        connect(model, &SongEditorFormModel::fieldsChanged, this, &SongEditorSections::songTitleChanged);
    }
    emit formChanged();
    refresh();
}

QString SongEditorSections::songTitle() const {
    auto* model = qobject_cast<SongEditorFormModel*>(form_.data());
    return model && model->song() ? model->song()->title : QString();
}

void SongEditorSections::setTarget(SongEditorItemTarget* target) {
    target_ = target;
    refresh();
}

void SongEditorSections::refresh() { refreshParts(true, true); }

void SongEditorSections::refreshParts(bool draftInputs, bool items) {
    if (!target_) return;
    auto* model = qobject_cast<SongEditorFormModel*>(form_.data());
    // With no song loaded yet, the lists keep what they had. shownSongId_ also stays unchanged, so
    // the song's arrival counts as another song.
    if (model && !model->song()) return;
    // Another song (or the first): everything, whatever its signals said.
    const std::optional<QString> songId = model ? std::optional<QString>(model->song()->id) : std::nullopt;
    // Without a form model (a bare target from setTarget), every call rebuilds both parts. A song
    // id other than the last one shown does too: a draftChanged after switching from song A to
    // song B also refreshes the item tiles.
    if (!model || songId != shownSongId_) draftInputs = items = true;
    shownSongId_ = songId;
    if (!draftInputs && !items) return;
    if (draftInputs) {
        const Song draft = target_->draftSong();
        rebuildTempoMap(draft);
        rebuildExpandedRows(draft);
    }
    // Item tiles need the form model's rows, so with a bare target only the draft lists are built.
    if (items && model) {
        loops_.setItems(tilesOf(model->loopRows(), QStringLiteral("songLoopTile-")));
        songEvents_.setItems(tilesOf(model->songEventRows(), QStringLiteral("songEventTile-")));
        beatPatterns_.setItems(tilesOf(model->beatPatternRows(), QStringLiteral("songBeatPatternTile-")));
    }
    emit changed();
}

void SongEditorSections::rebuildTempoMap(const Song& draft) {
    TempoMapInputs inputs{draft.endBar, draft.startBpm, draft.beatsPerBar, draft.beatUnit, draft.tempoChanges};
    // When end bar, tempo, meter and tempo changes all match the last build, the tiles stay and
    // tempoMapBuilds_ is not counted.
    if (tempoMapInputs_ == inputs) return;
    tempoMapInputs_ = std::move(inputs);
    ++tempoMapBuilds_;
    const TempoMapView view = TempoMapRows::build(draft);
    tempoMapUnavailableText_ = view.unavailableText;
    std::vector<SongEditorTile> tiles;
    tiles.reserve(view.rows.size());
    for (const auto& row : view.rows) tiles.push_back({row.key(), row.tempoChangeId, row.title(), row.subtitle()});
    tempoMap_.setItems(tiles);
}

void SongEditorSections::rebuildExpandedRows(const Song& draft) {
    ExpandedInputs inputs{draft.endBar, draft.beatsPerBar, draft.loops, draft.beatPatterns};
    // Loops are part of these inputs, so editing a loop rebuilds the accent rows even if no
    // pattern changed.
    if (expandedInputs_ == inputs) return;
    expandedInputs_ = std::move(inputs);
    ++expandedRowBuilds_;
    // Shown only while the song has a beat pattern.
    expandedRows_.setRows(draft.beatPatterns.empty() ? std::vector<ExpandedAccentRow>{}
                                                     : LoopExpandedAccentRows::build(draft));
}

}  // namespace orvanta
