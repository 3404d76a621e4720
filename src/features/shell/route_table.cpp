/*
 * Maps a location to the chain of pages it shows for a variant. A static table gives each
 * top-level segment its root and detail screens for desktop and mobile, and says whether the
 * branch has detail and live pages. matchRoute picks the branch from the first segment, always
 * builds its root page, then adds a detail page for "/<branch>/<id>" and a live page for a
 * trailing "live". Desktop detail pages share a key with ":id" in place of the id, so one page is
 * reused for every id; mobile pages are marked standalone. The table's order gives the branch
 * index and matches appNavigationDestinations and the branch constants.
 */
#include "features/shell/route_table.h"

namespace orvanta {

namespace {

const QString live = QStringLiteral("live");

// hasDetail means a second segment is an item id; hasLive allows a trailing "live" segment.
struct BranchRoutes {
    QString segment;
    RouteScreen desktopRoot;
    RouteScreen mobileRoot;
    RouteScreen desktopDetail;
    RouteScreen mobileDetail;
    bool hasDetail;
    bool hasLive;
};

const std::vector<BranchRoutes>& branchRoutes() {
    // Metronome has no detail page but has a live page at "/metronome/live"; settings has neither,
    // so only "/settings" matches that branch.
    static const std::vector<BranchRoutes> routes{
        {QStringLiteral("metronome"), RouteScreen::metronome, RouteScreen::metronome, RouteScreen::metronome,
         RouteScreen::metronome, false, true},
        {QStringLiteral("songs"), RouteScreen::desktopSongs, RouteScreen::songs, RouteScreen::desktopSongs,
         RouteScreen::songEditor, true, true},
        {QStringLiteral("setlists"), RouteScreen::desktopSetlists, RouteScreen::setlists,
         RouteScreen::desktopSetlists, RouteScreen::setlistEditor, true, true},
        {QStringLiteral("settings"), RouteScreen::desktopSettings, RouteScreen::settings,
         RouteScreen::desktopSettings, RouteScreen::settings, false, false},
    };
    return routes;
}

}  // namespace

QString routeScreenName(RouteScreen screen) {
    switch (screen) {
        case RouteScreen::metronome: return QStringLiteral("MetronomeScreen");
        case RouteScreen::live: return QStringLiteral("LiveScreen");
        case RouteScreen::songs: return QStringLiteral("SongsScreen");
        case RouteScreen::songEditor: return QStringLiteral("SongEditorScreen");
        case RouteScreen::desktopSongs: return QStringLiteral("DesktopSongsScreen");
        case RouteScreen::setlists: return QStringLiteral("SetlistsScreen");
        case RouteScreen::setlistEditor: return QStringLiteral("SetlistEditorScreen");
        case RouteScreen::desktopSetlists: return QStringLiteral("DesktopSetlistsScreen");
        case RouteScreen::settings: return QStringLiteral("SettingsScreen");
        case RouteScreen::desktopSettings: return QStringLiteral("DesktopSettingsScreen");
    }
    // Reached only for a value outside the enumerators, which gives an empty name.
    return {};
}

QString routeTransitionName(RouteTransition transition) {
    switch (transition) {
        case RouteTransition::plain: return QStringLiteral("plain");
        case RouteTransition::slideFade: return QStringLiteral("slideFade");
        case RouteTransition::liveSlideUp: return QStringLiteral("liveSlideUp");
    }
    return {};
}

const std::vector<AppNavigationDestination>& appNavigationDestinations() {
    static const std::vector<AppNavigationDestination> destinations{
        {QStringLiteral("/metronome"), QStringLiteral("musicNote"), QStringLiteral("Metronome")},
        {QStringLiteral("/songs"), QStringLiteral("libraryMusic"), QStringLiteral("Songs")},
        {QStringLiteral("/setlists"), QStringLiteral("queueMusic"), QStringLiteral("Setlists")},
        {QStringLiteral("/settings"), QStringLiteral("settings"), QStringLiteral("Settings")},
    };
    return destinations;
}

std::optional<RouteMatch> matchRoute(AppVariant variant, const RoutePath& path) {
    const QStringList& s = path.segments();
    if (s.isEmpty()) return std::nullopt;
    const auto& routes = branchRoutes();
    int branch = -1;
    // The loop keeps the last index whose segment matches; the table's segments are distinct, so
    // at most one matches.
    for (int i = 0; i < static_cast<int>(routes.size()); ++i) {
        if (routes[i].segment == s[0]) branch = i;
    }
    if (branch < 0) return std::nullopt;
    const BranchRoutes& r = routes[branch];
    const bool desktop = variant == AppVariant::desktop;
    // Live pages slide and fade in on the desktop and slide up on mobile.
    const RouteTransition liveTransition = desktop ? RouteTransition::slideFade : RouteTransition::liveSlideUp;
    const QString rootPath = QLatin1Char('/') + r.segment;

    RouteMatch match{branch, {}, false};
    // The root page always uses the plain transition and is standalone only on mobile.
    match.pages.push_back({rootPath, rootPath, desktop ? r.desktopRoot : r.mobileRoot, std::nullopt,
                           !desktop, RouteTransition::plain});
    if (s.size() == 1) return match;

    if (!r.hasDetail) {
        // Example: "/metronome/live" passes; "/metronome/x", "/metronome/live/x" and
        // "/settings/live" give nothing.
        if (s.size() != 2 || s[1] != live || !r.hasLive) return std::nullopt;
        const QString livePath = rootPath + QLatin1Char('/') + live;
        match.pages.push_back({livePath, livePath, RouteScreen::live, std::nullopt, false, liveTransition});
        match.isLive = true;
        return match;
    }

    // Only "/<branch>/<id>" and "/<branch>/<id>/live" pass. "/songs/live" is taken as a detail
    // page whose id is "live".
    if (s.size() > 3 || (s.size() == 3 && s[2] != live)) return std::nullopt;
    // The id is encoded again so the page path stays canonical. Example: id "a b" gives
    // "/songs/a%20b".
    const QString detailPath = rootPath + QLatin1Char('/') + encodePathSegment(s[1]);
    // On the desktop every id gets the key "/songs/:id", so the page is kept and handed the new
    // id. On mobile each id has its own key, so each id is a separate page.
    const QString detailKey = desktop ? rootPath + QStringLiteral("/:id") : detailPath;
    match.pages.push_back({detailKey, detailPath, desktop ? r.desktopDetail : r.mobileDetail, s[1], !desktop,
                           RouteTransition::slideFade});
    if (s.size() == 3) {
        const QString livePath = detailPath + QLatin1Char('/') + live;
        // The desktop live key follows its detail key, e.g. "/songs/:id/live", so it is also kept
        // across ids.
        match.pages.push_back({desktop ? detailKey + QLatin1Char('/') + live : livePath, livePath,
                               RouteScreen::live, std::nullopt, false, liveTransition});
        match.isLive = true;
    }
    return match;
}

std::optional<RouteMatch> matchRoute(AppVariant variant, const QString& path) {
    // Text that fails to parse, such as text with no leading '/' or with an empty segment, matches
    // nothing.
    const auto parsed = RoutePath::parse(path);
    if (!parsed) return std::nullopt;
    return matchRoute(variant, *parsed);
}

}  // namespace orvanta
