#pragma once

#include "app/registry/provider.h"
#include "app/state/active_editor_item.h"
#include "app/state/live_view_context.h"

#include <QObject>
#include <QString>

#include <memory>

namespace orvanta {

// Holds the live view context: the metronome at first, then whatever its last writer set (the live
// screen never resets it). Writers replace it whole; QML sees its kind ("metronome", "song",
// "setlist"), the item's id and title, and can set it from the active editor items.
class LiveViewContextNotifier final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString itemId READ itemId NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)

public:
    LiveViewContextNotifier(std::shared_ptr<ActiveEditorSong> activeSong,
                            std::shared_ptr<ActiveEditorSetlist> activeSetlist, QObject* parent = nullptr);

    const LiveViewContext& state() const { return state_; }
    void setState(LiveViewContext next);

    QString kind() const;
    QString itemId() const;
    QString title() const;

    Q_INVOKABLE void setMetronome() { setState(MetronomeViewContext{}); }
    // The song (setlist) open in its editor; false, and nothing changes, when none is open.
    Q_INVOKABLE bool setActiveEditorSong();
    Q_INVOKABLE bool setActiveEditorSetlist();

signals:
    void stateChanged();

private:
    std::shared_ptr<ActiveEditorSong> activeSong_;
    std::shared_ptr<ActiveEditorSetlist> activeSetlist_;
    LiveViewContext state_ = MetronomeViewContext{};
};

extern const Provider<LiveViewContextNotifier> liveViewContextProvider;

}  // namespace orvanta
