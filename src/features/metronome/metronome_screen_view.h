/*
 * Gives QML a read-only value snapshot of one published metronome settings record. Every property
 * reads either the record itself or a value worked out once in the constructor and kept in a
 * shared immutable Data block, so copying a view is cheap and a view never changes. The controller
 * builds a new view for every record it publishes and signals stateChanged, and QML reads the new
 * snapshot from there.
 */
#pragma once

#include "core/preferences/metronome_screen_state.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <memory>

namespace orvanta {

// The metronome page's reading of one published MetronomeScreenState: the record's values in the
// forms the page shows (hint and subtitle texts, minutes and seconds, preview lines), worked out
// once per record. Copies share the same immutable data.
class MetronomeScreenView {
    // A gadget, not a QObject, so QML gets it by value. Its properties are CONSTANT because the
    // page gets change notices from the controller, which replaces the whole view.
    Q_GADGET
    Q_PROPERTY(int bpm READ bpm CONSTANT)
    Q_PROPERTY(bool canDecrementBpm READ canDecrementBpm CONSTANT)
    Q_PROPERTY(bool canIncrementBpm READ canIncrementBpm CONSTANT)
    Q_PROPERTY(int tapTempoTapCount READ tapTempoTapCount CONSTANT)
    Q_PROPERTY(QString tapHint READ tapHint CONSTANT)
    Q_PROPERTY(int beatsPerBar READ beatsPerBar CONSTANT)
    Q_PROPERTY(int beatUnit READ beatUnit CONSTANT)
    Q_PROPERTY(int subdivisionIndex READ subdivisionIndex CONSTANT)
    Q_PROPERTY(int clickSoundSetIndex READ clickSoundSetIndex CONSTANT)
    Q_PROPERTY(int masterVolumePercent READ masterVolumePercent CONSTANT)
    Q_PROPERTY(QVariantList accentLevels READ accentLevels CONSTANT)
    Q_PROPERTY(bool intervalModeEnabled READ intervalModeEnabled CONSTANT)
    Q_PROPERTY(int intervalMinutes READ intervalMinutes CONSTANT)
    Q_PROPERTY(int intervalSeconds READ intervalSeconds CONSTANT)
    Q_PROPERTY(bool bpmStepEnabled READ bpmStepEnabled CONSTANT)
    Q_PROPERTY(int bpmStep READ bpmStep CONSTANT)
    Q_PROPERTY(QString bpmStepSubtitle READ bpmStepSubtitle CONSTANT)
    Q_PROPERTY(bool maximumDurationEnabled READ maximumDurationEnabled CONSTANT)
    Q_PROPERTY(int maximumDurationMinutes READ maximumDurationMinutes CONSTANT)
    Q_PROPERTY(int maximumDurationSeconds READ maximumDurationSeconds CONSTANT)
    Q_PROPERTY(QString maximumDurationSubtitle READ maximumDurationSubtitle CONSTANT)
    Q_PROPERTY(QVariantList intervalPreview READ intervalPreview CONSTANT)
    Q_PROPERTY(QString appliedPresetId READ appliedPresetId CONSTANT)

public:
    // Builds a view of the initial record, so a default-constructed view, which the metatype
    // declaration needs, always has data.
    MetronomeScreenView();
    explicit MetronomeScreenView(const MetronomeScreenState& state);

    // Every getter goes through data_, which each constructor sets and which is never null.
    const MetronomeScreenState& record() const { return data_->state; }

    int bpm() const { return record().bpm; }
    bool canDecrementBpm() const;
    bool canIncrementBpm() const;
    int tapTempoTapCount() const { return record().tapTempoTapCount; }
    QString tapHint() const { return data_->tapHint; }
    int beatsPerBar() const { return record().beatsPerBar; }
    int beatUnit() const { return record().beatUnit; }
    // The enum's underlying number, used as an index by the page.
    int subdivisionIndex() const { return static_cast<int>(record().subdivision); }
    int clickSoundSetIndex() const { return static_cast<int>(record().clickSoundSet); }
    int masterVolumePercent() const { return record().masterVolumePercent; }
    // Each accent level as its enum number, one entry per beat in bar order.
    QVariantList accentLevels() const { return data_->accentLevels; }
    // Interval mode is on exactly when the record holds interval settings.
    bool intervalModeEnabled() const { return record().intervalSettings.has_value(); }
    int intervalMinutes() const { return data_->intervalMinutes; }
    int intervalSeconds() const { return data_->intervalSeconds; }
    // The check comes first, so the optional is read only when present; with interval mode off the
    // answer is false.
    bool bpmStepEnabled() const { return intervalModeEnabled() && record().intervalSettings->bpmStepEnabled; }
    // 0 with interval mode off, so QML always gets a number.
    int bpmStep() const { return intervalModeEnabled() ? record().intervalSettings->bpmStep : 0; }
    QString bpmStepSubtitle() const { return data_->bpmStepSubtitle; }
    // True only with interval mode on and a maximum duration set.
    bool maximumDurationEnabled() const { return intervalModeEnabled() && record().intervalSettings->maxDuration; }
    int maximumDurationMinutes() const { return data_->maximumMinutes; }
    int maximumDurationSeconds() const { return data_->maximumSeconds; }
    QString maximumDurationSubtitle() const { return data_->maximumDurationSubtitle; }
    // One {title, detail} map per line; empty while interval mode is off.
    QVariantList intervalPreview() const { return data_->intervalPreview; }
    // An empty string when no preset is applied.
    QString appliedPresetId() const { return record().appliedPresetId.value_or(QString()); }

    // "Tap 4x to detect tempo", "<4 - n> taps left", "Tempo detected".
    static QString tapHintText(int tapCount);

private:
    struct Data {
        MetronomeScreenState state;
        QString tapHint;
        QVariantList accentLevels;
        int intervalMinutes = 0;
        int intervalSeconds = 0;
        QString bpmStepSubtitle;
        int maximumMinutes = 0;
        int maximumSeconds = 0;
        QString maximumDurationSubtitle;
        QVariantList intervalPreview;
    };
    // Pointer to const: copies share one block, and none of them can change it.
    std::shared_ptr<const Data> data_;
};

}  // namespace orvanta

// Registers the view with Qt's metatype system so it can be carried in a QVariant; this relies on
// the default constructor and the copy operations above.
Q_DECLARE_METATYPE(orvanta::MetronomeScreenView)
