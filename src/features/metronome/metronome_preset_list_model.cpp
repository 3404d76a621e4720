/*
 * Presents a stream of metronome presets to QML as a list model. Each new list goes through apply,
 * which brings the rows in step by row removals, moves, inserts and in-place updates, so views
 * keep their delegates; the model then reports Ready. A stream error sets Failed with its text and
 * leaves the rows as they were. presetWithId and data read the current rows.
 */
#include "features/metronome/metronome_preset_list_model.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>

namespace orvanta {

MetronomePresetListModel::MetronomePresetListModel(Stream<std::vector<MetronomePreset>> presets, QObject* parent)
    : QAbstractListModel(parent) {
    subscription_ = presets.subscribe(
        [this](const std::vector<MetronomePreset>& next) {
            apply(next);
            // Ready is set after the rows are updated, so a view that reacts to the status finds
            // them in place.
            setStatus(Status::Ready, {});
        },
        [this](std::exception_ptr error) { setStatus(Status::Failed, orvanta::errorText(error)); });
}

QString MetronomePresetListModel::subtitleOf(const MetronomePreset& preset) {
    return QStringLiteral("%1 BPM \u00b7 %2/%3 \u00b7 %4 pulses")
        .arg(preset.bpm)
        .arg(preset.beatsPerBar)
        .arg(preset.beatUnit)
        .arg(pulseCount(preset.subdivision));
}

std::optional<MetronomePreset> MetronomePresetListModel::presetWithId(const QString& id) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& p) { return p.id == id; });
    if (it == rows_.end()) return std::nullopt;
    return *it;
}

int MetronomePresetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MetronomePresetListModel::data(const QModelIndex& index, int role) const {
    // A row out of range gives an empty value. DisplayRole shows the name, like NameRole.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MetronomePreset& preset = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PresetIdRole: return preset.id;
    case Qt::DisplayRole:
    case NameRole: return preset.name;
    case SubtitleRole: return subtitleOf(preset);
    default: return {};
    }
}

QHash<int, QByteArray> MetronomePresetListModel::roleNames() const {
    return {{PresetIdRole, "presetId"}, {NameRole, "name"}, {SubtitleRole, "subtitle"}};
}

void MetronomePresetListModel::apply(const std::vector<MetronomePreset>& next) {
    // Example: rows A B C and next C A D. The removal pass drops B, leaving A C. Row 0 wants C,
    // found at 1, so it moves up to give C A. Row 1 wants A and keeps it. Row 2 does not find D
    // and inserts it, giving C A D.
    const int countBefore = rowCount();
    const auto inNext = [&](const QString& id) {
        return std::any_of(next.begin(), next.end(), [&](const auto& p) { return p.id == id; });
    };
    // Rows that are gone, from the end so the positions before them stay valid.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (inNext(rows_[static_cast<std::size_t>(row)].id)) continue;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
    }
    // Then row by row into the new order: keep, move up, or insert; changed values in place.
    for (int row = 0; row < static_cast<int>(next.size()); ++row) {
        const MetronomePreset& wanted = next[static_cast<std::size_t>(row)];
        // Searches only from row onward, since the rows before it already match next.
        const auto found = std::find_if(rows_.begin() + row, rows_.end(), [&](const auto& p) { return p.id == wanted.id; });
        if (found == rows_.end()) {
            beginInsertRows({}, row, row);
            rows_.insert(rows_.begin() + row, wanted);
            endInsertRows();
            continue;
        }
        const int from = static_cast<int>(found - rows_.begin());
        if (from != row) {
            // found always lies at or after row, so here from is greater than row and the
            // destination is row itself. rotate lifts the found row to row and shifts the rows
            // between down by one.
            beginMoveRows({}, from, from, {}, row);
            std::rotate(rows_.begin() + row, rows_.begin() + from, rows_.begin() + from + 1);
            endMoveRows();
        }
        auto& current = rows_[static_cast<std::size_t>(row)];
        // The whole preset is compared, so only a row whose values changed emits dataChanged.
        if (!(current == wanted)) {
            current = wanted;
            emit dataChanged(index(row), index(row));
        }
    }
    // Notifies only when the net count differs, so equal numbers of removals and inserts emit
    // nothing.
    if (rowCount() != countBefore) emit countChanged();
}

void MetronomePresetListModel::setStatus(Status status, QString errorText) {
    // A repeated status and text emits nothing, so every stream value after the first Ready stays
    // quiet.
    if (status_ == status && errorText_ == errorText) return;
    status_ = status;
    errorText_ = std::move(errorText);
    emit statusChanged();
}

}  // namespace orvanta
