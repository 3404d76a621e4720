/*
 * Answers the setlist editor view's per-row queries. data looks up the item at the row in the
 * keyed list and returns one field per role, and roleNames gives those roles the names the view
 * binds to. The steps role is rebuilt from the item on every read.
 */
#include "features/setlists/setlist_item_list_model.h"

#include "features/setlists/transition_step_text.h"

#include <QVariantList>
#include <QVariantMap>

namespace orvanta {

namespace {

// Builds the steps role value: one map per transition step, in the item's order, with title and
// subtitle from TransitionStepText. An item with no steps yields an empty list.
QVariantList stepRows(const SetlistItem& item) {
    QVariantList rows;
    rows.reserve(static_cast<qsizetype>(item.transitionSteps.size()));
    for (const auto& step : item.transitionSteps) {
        rows.append(QVariantMap{{QStringLiteral("stepId"), step.id},
                                {QStringLiteral("title"), TransitionStepText::title(step)},
                                {QStringLiteral("subtitle"), TransitionStepText::subtitle(step)}});
    }
    return rows;
}

}  // namespace

QVariant SetlistItemListModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row past the end returns an empty QVariant instead of reading outside
    // items().
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SetlistItem& item = items()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole: return item.id;
    // The display role falls through to the song title, so a view without role names still shows
    // the title.
    case Qt::DisplayRole:
    case SongTitleRole: return item.songTitle;
    case PlaybackEnabledRole: return item.playbackEnabled;
    case PlayAttachedAudioRole: return item.playAttachedAudio;
    case StepsRole: return stepRows(item);
    default: return {};
    }
}

QHash<int, QByteArray> SetlistItemListModel::roleNames() const {
    return {{IdRole, "itemId"},
            {SongTitleRole, "songTitle"},
            {PlaybackEnabledRole, "playbackEnabled"},
            {PlayAttachedAudioRole, "playAttachedAudio"},
            {StepsRole, "steps"}};
}

}  // namespace orvanta
