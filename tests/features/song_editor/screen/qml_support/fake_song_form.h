#pragma once

#include "features/song_editor/support/fake_item_target.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace orvanta::testing {

// The fake form as QML sees it ("import Orvanta.SongEditorTesting"): a QObject that is a
// SongEditorItemTarget over the test file's registry, with the linked audio set and read from
// QML. itemsChanged follows every change, as the form model's does.
class FakeSongForm : public QObject, public FakeItemTarget {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int offsetMillis READ offsetMillis NOTIFY itemsChanged)
    Q_PROPERTY(QString linkedAudioPath READ linkedAudioPath NOTIFY itemsChanged)
    Q_PROPERTY(bool playInLiveMode READ playInLiveMode NOTIFY itemsChanged)
    Q_PROPERTY(int scheduledSaveCount READ scheduledSaveCount NOTIFY itemsChanged)

public:
    explicit FakeSongForm(QObject* parent = nullptr);

    int offsetMillis() const { return song.linkedAudio ? song.linkedAudio->offsetMilliseconds : -1; }
    QString linkedAudioPath() const { return song.linkedAudio ? song.linkedAudio->filePath : QString(); }
    bool playInLiveMode() const { return song.linkedAudio && song.linkedAudio->playInLiveMode; }
    int scheduledSaveCount() const { return scheduledSaves(); }

    Q_INVOKABLE void setLinkedAudio(const QString& path, const QString& name, int offsetMillis, int volumePercent,
                                    bool playInLiveMode);
    // A 16-bit mono WAV of a tone whose loudness rises and falls, for a waveform worth looking at.
    Q_INVOKABLE QString writeWave(const QString& path, int millis) const;

    void replaceLinkedAudio(std::optional<LinkedAudioFile> file) override;
    Registry& registry() const override;

signals:
    void itemsChanged();
};

}  // namespace orvanta::testing
