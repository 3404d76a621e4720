#pragma once

#include "app/state/app_variant.h"
#include "features/shell/route_table.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace orvanta {

// Where the application is: the current location, its branch and where each branch was left.
struct RouterState {
    QString location;                 // canonical when it matched a route, as given otherwise
    std::optional<RouteMatch> match;  // nothing: "Page not found"
    int currentBranch = metronomeBranch;
    std::array<QString, branchCount> branchLocations;

    bool found() const { return match.has_value(); }
    bool isLive() const { return match && match->isLive; }
};

// The tabbed router: one remembered location per branch, navigation by replacing the location.
class Router {
public:
    using Listener = std::function<void()>;
    using PopGuard = std::function<bool()>;

    static QString startLocation() { return QStringLiteral("/metronome"); }

    // An initial location of "" or "/" starts at "/metronome".
    explicit Router(AppVariant variant, const QString& initialLocation = startLocation());

    AppVariant variant() const { return variant_; }
    const RouterState& state() const { return state_; }
    // The chain of pages the branch shows where it was left; nothing before it was visited.
    std::optional<RouteMatch> branchMatch(int branch) const;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Asked before every pop; a pop it refuses changes nothing. Dropped when the location leaves
    // the live screen.
    void setPopGuard(PopGuard guard) { popGuard_ = std::move(guard); }

    // Replaces the location; a path of another branch switches to that branch. False when
    // nothing changed (the same location again).
    bool go(const QString& path);
    // Switches to a branch at the location where it was left; the current branch changes nothing.
    bool goBranch(int branch);
    // Goes one page up the current chain; false at a branch root, on "Page not found" or when the
    // pop guard refuses.
    bool pop();

private:
    void publish(RouterState next);

    AppVariant variant_;
    RouterState state_;
    Listener listener_;
    PopGuard popGuard_;
};

}  // namespace orvanta
