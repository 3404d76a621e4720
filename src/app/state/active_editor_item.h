#pragma once

#include "app/registry/provider.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

// The song or setlist open in its editor, or nothing; the desktop rail's Play button watches it.
// QML sees whether there is one, its id and its title.
class ActiveEditorItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString itemId READ itemId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    virtual bool present() const = 0;
    virtual QString itemId() const = 0;
    virtual QString title() const = 0;
    Q_INVOKABLE virtual void clear() = 0;

signals:
    void changed();
};

template <typename T>
class ActiveEditorValue final : public ActiveEditorItem {
public:
    const std::optional<T>& value() const { return value_; }
    void set(std::optional<T> value) {
        if (value == value_) return;
        value_ = std::move(value);
        emit changed();
    }
    void clear() override { set(std::nullopt); }

    bool present() const override { return value_.has_value(); }
    QString itemId() const override { return value_ ? value_->id : QString(); }
    QString title() const override { return value_ ? value_->title : QString(); }

private:
    std::optional<T> value_;
};

using ActiveEditorSong = ActiveEditorValue<Song>;
using ActiveEditorSetlist = ActiveEditorValue<Setlist>;

// Both start empty.
extern const Provider<ActiveEditorSong> activeEditorSongProvider;
extern const Provider<ActiveEditorSetlist> activeEditorSetlistProvider;

}  // namespace orvanta
