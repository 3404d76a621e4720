#pragma once

#include "core/domain/song.h"
#include "features/song_editor/screen/concatenated_list_model.h"
#include "features/song_editor/screen/expanded_accent_row_model.h"
#include "features/song_editor/screen/song_editor_tile_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace orvanta {

class SongEditorItemTarget;

// What the form's sections show of the song as edited: the tempo map (or its "Tempo map
// unavailable: ..." line), the loop, event and pattern tiles sorted by bar, and the expanded
// accent rows. Each list is rebuilt only when what it is made of changed, so a keystroke in the
// Title field costs a comparison, not a tempo map or 10,000 accent rows.
class SongEditorSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* form READ form WRITE setForm NOTIFY formChanged)
    Q_PROPERTY(QAbstractListModel* tempoMap READ tempoMap CONSTANT)
    Q_PROPERTY(QAbstractListModel* loops READ loops CONSTANT)
    Q_PROPERTY(QAbstractListModel* songEvents READ songEvents CONSTANT)
    Q_PROPERTY(QAbstractListModel* beatPatterns READ beatPatterns CONSTANT)
    Q_PROPERTY(QAbstractListModel* expandedRows READ expandedRows CONSTANT)
    // The form's list below its fields: each section's heading row and tiles, the preview's caption
    // and its expanded rows, one after another (roles kind, section and those of the parts).
    Q_PROPERTY(QAbstractListModel* formRows READ formRows CONSTANT)
    Q_PROPERTY(bool tempoMapAvailable READ tempoMapAvailable NOTIFY changed)
    Q_PROPERTY(QString tempoMapUnavailableText READ tempoMapUnavailableText NOTIFY changed)
    Q_PROPERTY(int loopCount READ loopCount NOTIFY changed)
    Q_PROPERTY(int songEventCount READ songEventCount NOTIFY changed)
    Q_PROPERTY(int beatPatternCount READ beatPatternCount NOTIFY changed)
    // The stored song's title (the Export action's), "" while none is shown.
    Q_PROPERTY(QString songTitle READ songTitle NOTIFY songTitleChanged)

public:
    enum class RowKind { Heading, Tile, Caption, ExpandedRow };
    Q_ENUM(RowKind)
    enum class Section { TempoMap, Loops, SongEvents, BeatPatterns };
    Q_ENUM(Section)

    explicit SongEditorSections(QObject* parent = nullptr);

    // The form object (a SongEditorItemTarget); the lists follow its changes.
    QObject* form() const { return form_; }
    void setForm(QObject* form);
    // Outside QML (tests, benchmarks): read this target directly.
    void setTarget(SongEditorItemTarget* target);

    SongEditorTileModel* tempoMap() { return &tempoMap_; }
    SongEditorTileModel* loops() { return &loops_; }
    SongEditorTileModel* songEvents() { return &songEvents_; }
    SongEditorTileModel* beatPatterns() { return &beatPatterns_; }
    ExpandedAccentRowModel* expandedRows() { return &expandedRows_; }
    ConcatenatedListModel* formRows() { return &formRows_; }
    bool tempoMapAvailable() const { return tempoMapUnavailableText_.isEmpty(); }
    QString tempoMapUnavailableText() const { return tempoMapUnavailableText_; }
    int loopCount() const { return loops_.count(); }
    int songEventCount() const { return songEvents_.count(); }
    int beatPatternCount() const { return beatPatterns_.count(); }
    QString songTitle() const;

    // Reads the target again; lists whose inputs are unchanged stay as they are.
    Q_INVOKABLE void refresh();

    // How many times each kind of list was rebuilt (for the cost checks).
    int tempoMapBuilds() const { return tempoMapBuilds_; }
    int expandedRowBuilds() const { return expandedRowBuilds_; }

signals:
    void formChanged();
    void changed();
    void songTitleChanged();

private:
    struct TempoMapInputs {
        int endBar, startBpm, beatsPerBar, beatUnit;
        std::vector<SongTempoChange> changes;
        friend bool operator==(const TempoMapInputs&, const TempoMapInputs&) = default;
    };
    struct ExpandedInputs {
        int endBar, beatsPerBar;
        std::vector<SongLoop> loops;
        std::vector<SongBarBeatPattern> patterns;
        friend bool operator==(const ExpandedInputs&, const ExpandedInputs&) = default;
    };

    // The draft's lists (tempo map, preview) and the item tiles, as asked; both for another song.
    void refreshParts(bool draftInputs, bool items);
    void rebuildTempoMap(const Song& draft);
    void rebuildExpandedRows(const Song& draft);

    QPointer<QObject> form_;
    SongEditorItemTarget* target_ = nullptr;
    SongEditorTileModel tempoMap_;
    SongEditorTileModel loops_;
    SongEditorTileModel songEvents_;
    SongEditorTileModel beatPatterns_;
    ExpandedAccentRowModel expandedRows_;
    ConcatenatedListModel formRows_;
    QString tempoMapUnavailableText_;
    std::optional<TempoMapInputs> tempoMapInputs_;
    std::optional<ExpandedInputs> expandedInputs_;
    std::optional<QString> shownSongId_;  // the form's song the lists were last built for
    int tempoMapBuilds_ = 0;
    int expandedRowBuilds_ = 0;
};

}  // namespace orvanta
