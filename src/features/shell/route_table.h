#pragma once

#include "app/state/app_variant.h"
#include "features/shell/route_path.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta {

// The screens a route can show; the shell maps each to its page component.
enum class RouteScreen {
    metronome,
    live,
    songs,
    songEditor,
    desktopSongs,
    setlists,
    setlistEditor,
    desktopSetlists,
    settings,
    desktopSettings,
};
QString routeScreenName(RouteScreen screen);

enum class RouteTransition { plain, slideFade, liveSlideUp };
QString routeTransitionName(RouteTransition transition);

// One page of a branch's stack. Pages with equal keys are the same page: on the desktop a
// detail page keeps its key when only the id changes, so it is handed the new id in place.
struct RoutePage {
    QString key;
    QString path;
    RouteScreen screen = RouteScreen::metronome;
    std::optional<QString> id;
    bool standalone = false;
    RouteTransition transition = RouteTransition::plain;
    friend bool operator==(const RoutePage&, const RoutePage&) = default;
};

// What a location shows: its branch and the chain of pages from the branch root to the top.
struct RouteMatch {
    int branch = 0;
    std::vector<RoutePage> pages;
    bool isLive = false;
    const RoutePage& top() const { return pages.back(); }
};

inline constexpr int metronomeBranch = 0;
inline constexpr int songsBranch = 1;
inline constexpr int setlistsBranch = 2;
inline constexpr int settingsBranch = 3;
inline constexpr int branchCount = 4;

// A top-level destination of both shells' navigation, in branch order.
struct AppNavigationDestination {
    QString path;
    QString icon;  // name of the icon in the kit's icon set
    QString label;
};
const std::vector<AppNavigationDestination>& appNavigationDestinations();

// Nothing when the path matches no route.
std::optional<RouteMatch> matchRoute(AppVariant variant, const RoutePath& path);
std::optional<RouteMatch> matchRoute(AppVariant variant, const QString& path);

}  // namespace orvanta
