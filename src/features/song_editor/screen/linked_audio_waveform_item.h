#pragma once

#include "features/song_editor/linked_audio/linked_audio_waveform_data.h"
#include "features/song_editor/linked_audio/linked_audio_waveform_drag.h"
#include "core/widgets/render_thread_shared.h"

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvanta {

// The offset strip's painting and its drag arithmetic: the QML strip feeds it drag movements and
// passes each offset they give to its owner; the item never changes the offset itself. It
// repaints only for another waveform, another offset or another size.
class LinkedAudioWaveformItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A LinkedAudioWaveformData, or nothing while none is loaded.
    Q_PROPERTY(QVariant waveform READ waveform WRITE setWaveform NOTIFY waveformChanged)
    Q_PROPERTY(int offsetMillis READ offsetMillis WRITE setOffsetMillis NOTIFY offsetMillisChanged)
    // A waveform of more than 0 ms: only then the strip takes drags.
    Q_PROPERTY(bool draggable READ draggable NOTIFY waveformChanged)

public:
    explicit LinkedAudioWaveformItem(QQuickItem* parent = nullptr);

    QVariant waveform() const;
    void setWaveform(const QVariant& waveform);
    int offsetMillis() const { return shown_.get(&Shown::offsetMillis); }
    void setOffsetMillis(int offset);
    bool draggable() const {
        return shown_.with([](const Shown& s) { return s.waveform && s.waveform->durationMillis() > 0; });
    }

    Q_INVOKABLE void beginDrag();
    // A horizontal movement of dx logical pixels since the last one.
    Q_INVOKABLE void dragBy(double dx);
    Q_INVOKABLE void endDrag();

    void paint(QPainter* painter) override;

signals:
    void waveformChanged();
    void offsetMillisChanged();
    // A drag asks for this offset.
    void offsetDragged(int offsetMillis);

private:
    struct Shown {
        std::optional<LinkedAudioWaveformData> waveform;
        int offsetMillis = 0;
    };
    RenderThreadShared<Shown> shown_;  // painted on the render thread
    LinkedAudioWaveformDrag drag_;
};

}  // namespace orvanta
