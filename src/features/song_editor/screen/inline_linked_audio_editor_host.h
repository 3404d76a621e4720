#pragma once

#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// Gives the inline linked-audio editor its model for a form: made over the form's registry (engine,
// path repair, waveform loader, UI timers, mixer) when the form is set, started at once, told of
// each change of the form's items, and made anew when the form shows another song. The model goes
// with this object or with the form, whichever goes first.
class InlineLinkedAudioEditorHost : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* form READ form WRITE setForm NOTIFY formChanged)
    Q_PROPERTY(orvanta::InlineLinkedAudioEditorModel* model READ model NOTIFY modelChanged)

public:
    explicit InlineLinkedAudioEditorHost(QObject* parent = nullptr);
    ~InlineLinkedAudioEditorHost() override;

    QObject* form() const { return form_; }
    void setForm(QObject* form);
    InlineLinkedAudioEditorModel* model() const { return model_; }

    // The form's linked audio may have changed.
    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void formChanged();
    void modelChanged();

private:
    void rebuild();

    QPointer<QObject> form_;
    QPointer<InlineLinkedAudioEditorModel> model_;
    QMetaObject::Connection formChanges_;
    bool complete_ = false;
};

}  // namespace orvanta
