/*
 * Exposes each pass row of the loop dialog to QML through roles. Scalar roles come straight from
 * the row's draft. Each list role becomes a list of maps, each holding the item's id and its
 * display texts from alternative_ending_text.
 */
#include "features/song_editor/dialogs/alternative_ending_list_model.h"

#include "features/song_editor/dialogs/alternative_ending_text.h"

#include <QVariantList>
#include <QVariantMap>

namespace orvanta {

namespace {

template <typename Item, typename Title, typename Subtitle>
QVariantList rowsOf(const std::vector<Item>& items, Title title, Subtitle subtitle) {
    QVariantList rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const Item& item : items)
        rows.append(QVariantMap{{"itemId", item.id}, {"title", title(item)}, {"subtitle", subtitle(item)}});
    return rows;
}

}  // namespace

QVariant AlternativeEndingListModel::data(const QModelIndex& index, int role) const {
    // An invalid index or one past the end gives an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& row = items()[static_cast<std::size_t>(index.row())];
    const auto& draft = row.draft;
    namespace text = alternative_ending_text;
    switch (role) {
        case PassRole: return draft.repeatPass;
        case EnabledRole: return draft.isEnabled;
        case LengthTextRole: return draft.lengthText;
        case LengthErrorRole: return row.lengthError;
        case TempoChangesRole: return rowsOf(draft.tempoChanges, text::tempoChangeTitle, text::tempoChangeSubtitle);
        case SongEventsRole: return rowsOf(draft.songEvents, text::songEventTitle, text::songEventSubtitle);
        case BeatPatternsRole: return rowsOf(draft.beatPatterns, text::beatPatternTitle, text::beatPatternSubtitle);
        // Unknown roles also give an empty QVariant.
        default: return {};
    }
}

QHash<int, QByteArray> AlternativeEndingListModel::roleNames() const {
    // These are the names QML delegates use to read the roles. A delegate that still reads an old
    // name gets nothing.
    return {{PassRole, "pass"},
            {EnabledRole, "isEnabled"},
            {LengthTextRole, "lengthText"},
            {LengthErrorRole, "lengthError"},
            {TempoChangesRole, "tempoChanges"},
            {SongEventsRole, "songEvents"},
            {BeatPatternsRole, "beatPatterns"}};
}

}  // namespace orvanta
