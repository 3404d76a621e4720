#pragma once

#include "features/metronome/metronome_preset_list_model.h"
#include "features/metronome/metronome_screen_controller.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace orvanta {

// The metronome page's side of the controller: the page's choices turned into controller calls
// (rounding the slider, picking by position), the operations that can fail or wait reported back
// to the page instead of escaping into the event loop, and the page's fixed option lists,
// duration-field rules and tap-button curves, so the QML only lays out and binds.
class MetronomeScreenViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvanta::MetronomeScreenController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(orvanta::MetronomePresetListModel* presets READ presets WRITE setPresets NOTIFY presetsChanged)
    Q_PROPERTY(QVariantList beatsPerBarOptions READ beatsPerBarOptions CONSTANT)
    Q_PROPERTY(QVariantList beatUnitOptions READ beatUnitOptions CONSTANT)
    Q_PROPERTY(QStringList subdivisionLabels READ subdivisionLabels CONSTANT)
    Q_PROPERTY(int tapPressMs READ tapPressMs CONSTANT)
    Q_PROPERTY(int tapFeedbackMs READ tapFeedbackMs CONSTANT)

public:
    explicit MetronomeScreenViewModel(QObject* parent = nullptr);

    MetronomeScreenController* controller() const { return controller_; }
    void setController(MetronomeScreenController* controller);
    MetronomePresetListModel* presets() const { return presets_; }
    void setPresets(MetronomePresetListModel* presets);

    static QVariantList beatsPerBarOptions();
    static QVariantList beatUnitOptions();
    static QStringList subdivisionLabels();
    static int tapPressMs();
    static int tapFeedbackMs();

    // The slider's and the buttons' tempo, rounded; also ends a tap series.
    Q_INVOKABLE void changeTempo(double bpm);
    // True when this tap detected a tempo.
    Q_INVOKABLE bool tap();
    Q_INVOKABLE void chooseBeatUnit(int beatUnit);
    Q_INVOKABLE void chooseSubdivision(int index);
    Q_INVOKABLE void chooseAccent(int beatIndex, int level);

    Q_INVOKABLE void applyPreset(const QString& id);
    // Each calls done(error) when the operation ended while the page still exists: an empty text
    // on success, the error's text on failure (which also goes to the unhandled-error log).
    Q_INVOKABLE void saveCurrentPreset(const QString& name, const QJSValue& done);
    Q_INVOKABLE void renamePreset(const QString& id, const QString& name, const QJSValue& done);
    Q_INVOKABLE void deletePreset(const QString& id, const QJSValue& done);

    Q_INVOKABLE int parseDuration(const QString& text) const;
    Q_INVOKABLE QString minutesText(int minutes) const;
    Q_INVOKABLE QString secondsText(int seconds) const;

    Q_INVOKABLE double pressScale(double t) const;
    Q_INVOKABLE double feedbackScale(double t, bool detected) const;
    Q_INVOKABLE double feedbackOpacity(double t, bool detected) const;
    Q_INVOKABLE double feedbackGlowBlur(bool detected) const;
    Q_INVOKABLE bool feedbackVisible(double t) const;

signals:
    void controllerChanged();
    void presetsChanged();

private:
    // Runs a synchronous controller call; a refusal is logged, never thrown into QML.
    template <typename Fn>
    void guarded(Fn&& fn);
    void finish(QCoro::Task<void> task, QJSValue done);

    QPointer<MetronomeScreenController> controller_;
    QPointer<MetronomePresetListModel> presets_;
};

}  // namespace orvanta
