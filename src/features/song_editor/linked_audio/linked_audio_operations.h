#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

class LinkedAudioFileStorage;
class LinkedAudioImportService;
class LinkedAudioPicker;
class SongEditorItemTarget;

// Attach, replace and remove of the song's backing file, for the linked-audio section's buttons.
// Picks through the picker, copies through the import service and hands the result to the form.
// The picker never blocks the window, so a press while a pick or import runs is ignored. A copy
// whose import ends after this object is gone (the form closed), or after the form moved on to
// another song, is deleted at once: nothing will ever name it. Made per form; destroyed with it.
class LinkedAudioOperations : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    struct Services {
        SongEditorItemTarget& target;
        LinkedAudioPicker& picker;
        LinkedAudioImportService& importer;
        LinkedAudioFileStorage& storage;
    };

    explicit LinkedAudioOperations(Services services, QObject* parent = nullptr);
    ~LinkedAudioOperations() override;

    bool busy() const { return busy_; }

    // New file at 0 ms, 100 %, played in live mode.
    Q_INVOKABLE void attach();
    // New file with the current file's offset, volume and live flag; the current path queued for
    // deletion after the next save.
    Q_INVOKABLE void replace();
    // No file; its path queued for deletion after the next save.
    Q_INVOKABLE void remove();

    // The same, awaitable (tests, the benchmark).
    QCoro::Task<void> attachNow();
    QCoro::Task<void> replaceNow();

signals:
    void busyChanged();
    // "Import failed: <error text>", for a short message.
    void transientMessage(const QString& text);

private:
    QCoro::Task<void> pickAndApply(bool replacing);
    void setBusy(bool busy);

    Services services_;
    bool busy_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
