#pragma once

#include "app/registry/provider.h"
#include "core/domain/setlist.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orvanta {

class AsyncSerialGate;
class LinkedAudioFileStorage;
class SetlistRepository;

// Every change the setlist screens make to stored setlists. It keeps no copy of any setlist:
// each operation loads the stored one, changes it and stores it whole. Operations on one setlist
// run one at a time in the order they were asked, each loading inside its turn, so quick taps
// never overwrite each other and a setlist deleted in an earlier turn is not re-created.
class SetlistsScreenController final : public QObject {
    Q_OBJECT

public:
    using IdGenerator = std::function<QString()>;
    using LocalClock = std::function<QDateTime()>;

    // Default: random version-4 UUIDs and the current local time.
    SetlistsScreenController(SetlistRepository& setlists, LinkedAudioFileStorage& storage,
                             IdGenerator ids = {}, LocalClock clock = {}, QObject* parent = nullptr);
    ~SetlistsScreenController() override;

    // The operations raise what the repository raises ("Setlist not found: <id>", the validator's
    // errors) and "Setlist item not found: <id>"; nothing is stored then.
    QCoro::Task<void> createSetlist(QString name);
    QCoro::Task<void> renameSetlist(QString setlistId, QString name);
    QCoro::Task<void> deleteSetlist(QString setlistId);
    QCoro::Task<void> addSongToSetlist(QString setlistId, QString songId, QString songTitle);
    // Index form: the element at source is taken out and put back at target of the shortened
    // list; an index outside the list raises ArgumentError.
    QCoro::Task<void> moveSetlistItem(QString setlistId, int target, int source);
    // Id form for the move buttons: one place in direction (-1 up, +1 down) from where the item
    // stands in the stored list; past either end nothing is stored.
    QCoro::Task<void> moveSetlistItemBy(QString setlistId, QString itemId, int direction);
    QCoro::Task<void> updateSetlistItemPlaybackFlags(QString setlistId, QString itemId,
                                                     std::optional<bool> playbackEnabled,
                                                     std::optional<bool> playAttachedAudio);

    SetlistTransitionStep createTransitionStep(SetlistTransitionStepType type, int value,
                                               std::optional<AudioCue> audioCue) const;
    QCoro::Task<void> addTransitionStep(QString setlistId, QString itemId, SetlistTransitionStep step);
    // After the store, the step's previous custom file is deleted when nothing stored names it.
    QCoro::Task<void> updateTransitionStep(QString setlistId, QString itemId, SetlistTransitionStep step);
    // The removed step is taken from the stored setlist; its custom file is deleted after the store.
    QCoro::Task<void> removeTransitionStep(QString setlistId, QString itemId, QString stepId);
    QCoro::Task<void> reorderTransitionStep(QString setlistId, QString itemId, int target, int source);
    QCoro::Task<void> moveTransitionStepBy(QString setlistId, QString itemId, QString stepId, int direction);

    // For the screens: start an operation without awaiting it; a failure is logged and reported
    // through saveFailed ("Save failed: <error text>").
    Q_INVOKABLE void requestCreateSetlist(const QString& name);
    Q_INVOKABLE void requestRenameSetlist(const QString& setlistId, const QString& name);
    Q_INVOKABLE void requestDeleteSetlist(const QString& setlistId);
    Q_INVOKABLE void requestAddSong(const QString& setlistId, const QString& songId, const QString& songTitle);
    Q_INVOKABLE void requestMoveItem(const QString& setlistId, const QString& itemId, int direction);
    Q_INVOKABLE void requestSetPlaybackEnabled(const QString& setlistId, const QString& itemId, bool enabled);
    Q_INVOKABLE void requestSetPlayAttachedAudio(const QString& setlistId, const QString& itemId, bool enabled);
    Q_INVOKABLE void requestRemoveStep(const QString& setlistId, const QString& itemId, const QString& stepId);
    Q_INVOKABLE void requestMoveStep(const QString& setlistId, const QString& itemId, const QString& stepId,
                                     int direction);
    // `step` is a SetlistTransitionStep the step dialog made (held in a QVariant); anything else
    // is reported as a failed save.
    Q_INVOKABLE void requestAddStep(const QString& setlistId, const QString& itemId, const QVariant& step);
    Q_INVOKABLE void requestUpdateStep(const QString& setlistId, const QString& itemId, const QVariant& step);
    void launch(QCoro::Task<void> operation);

signals:
    void saveFailed(const QString& message);

private:
    using ItemTransform = std::function<SetlistItem(const SetlistItem&)>;

    AsyncSerialGate& gateFor(const QString& setlistId);
    QCoro::Task<void> saveUpdatedItem(const QString& setlistId, const QString& itemId, ItemTransform transform);
    QCoro::Task<void> reportFailures(QCoro::Task<void> operation);
    // Deletes a step's custom file unless the stored setlist still names it; never waited for.
    void cleanupStepFile(const SetlistTransitionStep& step, const std::optional<Setlist>& stillStored);

    SetlistRepository& setlists_;
    LinkedAudioFileStorage& storage_;
    IdGenerator ids_;
    LocalClock clock_;
    std::map<QString, std::unique_ptr<AsyncSerialGate>> gates_;
};

// Built on the registry's setlist repository and linked-audio storage.
extern const Provider<SetlistsScreenController> setlistsScreenControllerProvider;

}  // namespace orvanta

Q_DECLARE_METATYPE(orvanta::SetlistTransitionStep)
