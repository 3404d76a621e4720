#pragma once

#include "features/song_editor/support/fake_item_target.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta::testing {

// A song editor form for the event dialog's QML tests ("import Orvanta.SongEventTesting"): the
// fake form over the test file's registry, as the QObject the dialog's `form` takes.
//   EventDialogTestForm.setVoiceEvent("e1", 3, "Bridge", "Chorus", "de-1")
//   EventDialogTestForm.events()   -> [{id, barIndex, label, cueType, voiceText, ...}]
class EventDialogTestForm final : public QObject, public FakeItemTarget {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EventDialogTestForm(Registry& registry, QObject* parent = nullptr)
        : QObject(parent), FakeItemTarget({}, &registry) {
        maximumBar = 16;
    }
    static EventDialogTestForm* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE void clear();
    Q_INVOKABLE void setVoiceEvent(const QString& id, int bar, const QString& label, const QString& voiceText,
                                   const QString& voiceIdentifier);
    Q_INVOKABLE void setFileEvent(const QString& id, int bar, const QString& label, const QString& path,
                                  const QString& displayName);
    Q_INVOKABLE QVariantList events() const;
    Q_INVOKABLE QStringList queued() const;
    // A small file in the test folder to pick as an audio file; its full path.
    Q_INVOKABLE QString makeAudioFile(const QString& name);
};

}  // namespace orvanta::testing
