#pragma once

#include "core/domain/setlist.h"
#include "features/setlists/setlist_item_list_model.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvanta {

class Registry;
class SetlistDetailsWatch;

// What the setlist editor shows for its setlist id: the watched stored setlist (shared with every
// other holder of that id) as keyed item rows. After every delivered setlist it publishes that
// setlist as the active editor setlist, as a task of its own; it never clears it.
class SetlistEditorSource : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString setlistId READ setlistId WRITE setSetlistId NOTIFY setlistIdChanged)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(orvanta::SetlistItemListModel* items READ items CONSTANT)

public:
    enum class Status { Loading, Ready, NotFound, Error };
    Q_ENUM(Status)

    explicit SetlistEditorSource(QObject* parent = nullptr);
    ~SetlistEditorSource() override;

    // Outside QML: the registry to read from (QML finds the engine's own).
    void attach(Registry& registry);

    QString setlistId() const { return setlistId_; }
    void setSetlistId(const QString& id);
    Status status() const;
    QString errorText() const;
    QString title() const;
    int itemCount() const { return items_.rowCount(); }
    SetlistItemListModel* items() { return &items_; }
    const std::optional<Setlist>& setlist() const;

    // The stored step (a SetlistTransitionStep in a QVariant) for the step dialog; invalid when
    // the shown setlist has no such step.
    Q_INVOKABLE QVariant step(const QString& itemId, const QString& stepId) const;
    // Sets the live view context to the shown setlist; false when none is shown.
    Q_INVOKABLE bool setLiveContext();
    // Publishes the shown setlist as the active editor setlist again, after the current build: for
    // a page that stayed alive while its tab was left (leaving clears it).
    Q_INVOKABLE void publishActiveSetlist();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void setlistIdChanged();
    void changed();

private:
    void rewatch();
    void delivered();

    Registry* registry_ = nullptr;
    QString setlistId_;
    std::shared_ptr<SetlistDetailsWatch> watch_;
    SetlistItemListModel items_;
};

}  // namespace orvanta
