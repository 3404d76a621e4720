#pragma once

#include "core/async/stream.h"
#include "core/async/subscription.h"
#include "core/domain/metronome_preset.h"

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// The stored presets as the metronome page lists them: loading, failed, or the rows in the
// repository's order. Each delivered list is applied as keyed changes (by preset id): rows are
// removed, moved, inserted or changed in place, never reset, so the view keeps its items.
class MetronomePresetListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum class Status { Loading, Failed, Ready };
    Q_ENUM(Status)
    enum Role { PresetIdRole = Qt::UserRole + 1, NameRole, SubtitleRole };

    explicit MetronomePresetListModel(Stream<std::vector<MetronomePreset>> presets, QObject* parent = nullptr);

    Status status() const { return status_; }
    QString errorText() const { return errorText_; }
    const std::vector<MetronomePreset>& presets() const { return rows_; }
    std::optional<MetronomePreset> presetWithId(const QString& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "120 BPM · 4/4 · 2 pulses".
    static QString subtitleOf(const MetronomePreset& preset);

signals:
    void statusChanged();
    void countChanged();

private:
    void apply(const std::vector<MetronomePreset>& next);
    void setStatus(Status status, QString errorText);

    std::vector<MetronomePreset> rows_;
    Status status_ = Status::Loading;
    QString errorText_;
    Subscription subscription_;
};

}  // namespace orvanta
