/*
 * Holds a RouterState and replaces it whole on each navigation. go, goBranch and pop build a
 * changed copy and pass it to publish, which stores it, drops the pop guard when the location is
 * not live, and calls the listener. Each branch remembers its last matched location, starting at
 * its destination's root path, so goBranch returns to where that branch was left.
 */
#include "features/shell/router.h"

namespace orvanta {

Router::Router(AppVariant variant, const QString& initialLocation) : variant_(variant) {
    const auto& destinations = appNavigationDestinations();
    for (int i = 0; i < branchCount; ++i) state_.branchLocations[i] = destinations[i].path;
    state_.location = startLocation();
    // The start location is matched first, so the state is complete before any go. A go made here
    // publishes with no listener, because none is set yet.
    state_.match = matchRoute(variant_, state_.location);
    const bool useStart = initialLocation.isEmpty() || initialLocation == QStringLiteral("/");
    if (!useStart) go(initialLocation);
}

std::optional<RouteMatch> Router::branchMatch(int branch) const {
    if (branch < 0 || branch >= branchCount) return std::nullopt;
    return matchRoute(variant_, state_.branchLocations[branch]);
}

bool Router::go(const QString& path) {
    RouterState next = state_;
    if (auto parsed = RoutePath::parse(path)) {
        next.match = matchRoute(variant_, *parsed);
        // A matched location is stored in canonical form: "/songs/a b" is kept as "/songs/a%20b".
        // An unmatched path is kept as given.
        next.location = next.match ? parsed->toString() : path;
    } else {
        next.match.reset();
        next.location = path;
    }
    if (next.match) {
        next.currentBranch = next.match->branch;
        // An unmatched location leaves currentBranch and branchLocations unchanged, so switching
        // tabs from "Page not found" returns to the remembered locations.
        next.branchLocations[next.currentBranch] = next.location;
    }
    // The state is republished only when the location text or whether it was found changed.
    if (next.location == state_.location && next.found() == state_.found()) return false;
    publish(std::move(next));
    return true;
}

bool Router::goBranch(int branch) {
    if (branch < 0 || branch >= branchCount) return false;
    // Selecting the current branch does nothing unless the current page was not found; in that
    // case it returns to the branch's remembered location.
    if (branch == state_.currentBranch && state_.found()) return false;
    RouterState next = state_;
    next.currentBranch = branch;
    next.location = state_.branchLocations[branch];
    next.match = matchRoute(variant_, next.location);
    publish(std::move(next));
    return true;
}

bool Router::pop() {
    if (!state_.match || state_.match->pages.size() < 2) return false;
    if (popGuard_ && !popGuard_()) return false;
    const auto& pages = state_.match->pages;
    // Goes to the path of the page below the top, e.g. from "/songs/a/live" to "/songs/a". Going
    // through go updates the branch location and publishes as usual.
    return go(pages[pages.size() - 2].path);
}

void Router::publish(RouterState next) {
    state_ = std::move(next);
    if (!state_.isLive()) popGuard_ = nullptr;  // the guard belongs to the live screen just left
    if (listener_) listener_();
}

}  // namespace orvanta
