#pragma once

#include "features/shell/router.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta {

// The application's router as QML sees it: one per QML engine, built once by the root and
// kept. Screens navigate through it ("Navigation.go(Navigation.songPath(id))"); the shells and
// page stacks follow its location.
class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool mobile READ mobile NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(int currentBranch READ currentBranch NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    // Counts location changes, so bindings over branchPages() re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The live screen's say on back navigation; true again whenever the live screen is left.
    Q_PROPERTY(bool popAllowed READ popAllowed WRITE setPopAllowed NOTIFY popAllowedChanged)
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)

public:
    explicit Navigation(QObject* parent = nullptr);

    bool mobile() const { return router_->variant() == AppVariant::mobile; }
    QString location() const { return router_->state().location; }
    int currentBranch() const { return router_->state().currentBranch; }
    bool isLive() const { return router_->state().isLive(); }
    bool found() const { return router_->state().found(); }
    int revision() const { return revision_; }
    bool popAllowed() const { return popAllowed_; }
    void setPopAllowed(bool allowed);
    QVariantList destinations() const;

    const Router& router() const { return *router_; }

    // Builds the router anew for the variant at its start location ("" or "/": "/metronome").
    Q_INVOKABLE void reset(bool mobile, const QString& initialLocation = QString());

    Q_INVOKABLE bool go(const QString& path);
    Q_INVOKABLE bool goBranch(int branch);
    Q_INVOKABLE bool pop();

    // The pages of a branch where it was left, root first: key, path, screen, id (undefined
    // when the route has none), standalone, transition.
    Q_INVOKABLE QVariantList branchPages(int branch) const;

    Q_INVOKABLE QString songPath(const QString& id) const { return RoutePath::song(id); }
    Q_INVOKABLE QString songLivePath(const QString& id) const { return RoutePath::songLive(id); }
    Q_INVOKABLE QString setlistPath(const QString& id) const { return RoutePath::setlist(id); }
    Q_INVOKABLE QString setlistLivePath(const QString& id) const { return RoutePath::setlistLive(id); }
    Q_INVOKABLE QString metronomeLivePath() const { return RoutePath::metronomeLive(); }

    // What Play starts on the current tab: {kind: "song" | "setlist" | "metronome", path}, or
    // null when Play is disabled. Ids are strings, or null/undefined when no item is active.
    Q_INVOKABLE QVariant liveTarget(const QVariant& activeSongId, const QVariant& activeSetlistId) const;
    // {clearActiveSong, clearActiveSetlist} for a rail selection from the current branch.
    Q_INVOKABLE QVariantMap railSelection(int selectedBranch) const;

signals:
    void changed();
    void popAllowedChanged();

private:
    void install(std::unique_ptr<Router> router);
    void onRouterChanged();

    std::unique_ptr<Router> router_;
    int revision_ = 0;
    bool popAllowed_ = true;
};

}  // namespace orvanta
