/*
 * Checks matchRoute, which turns a raw path and an app variant into a branch index, a live flag
 * and a chain of pages running from the branch root up to the shown page. The top page carries the
 * screen, the decoded id, the entry transition, a standalone flag and the path as given. The tests
 * cover each valid path on both variants, paths that must not match, ids built by the RoutePath
 * helpers coming back unchanged, page keys on desktop detail pages, and the navigation
 * destinations in branch order.
 */
#include "features/shell/route_table.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// One expected match: the variant and path go in, and the other fields describe the branch, the
// top page and how many pages the chain holds.
struct RouteCase {
    AppVariant variant;
    const char* path;
    // Branch indexes run 0 to 3 as metronome, songs, setlists, settings, the order
    // DestinationsInBranchOrder checks.
    int branch;
    RouteScreen screen;
    std::optional<QString> id;
    RouteTransition transition;
    bool standalone;
    bool isLive;
    int pages;
};

TEST(RouteTable, EveryPathOfBothVariantsShowsItsScreen) {
    const auto d = AppVariant::desktop;
    const auto m = AppVariant::mobile;
    using S = RouteScreen;
    using T = RouteTransition;
    // Depth sets the page count, so "/songs", "/songs/a" and "/songs/a/live" give 1, 2 and 3
    // pages. Desktop keeps its list screen for an item and marks no page standalone, while mobile
    // opens an editor and marks its pages standalone. Live pages have no id, and they enter with
    // slideFade on desktop but liveSlideUp on mobile.
    const std::vector<RouteCase> cases{
        {d, "/metronome", 0, S::metronome, {}, T::plain, false, false, 1},
        {m, "/metronome", 0, S::metronome, {}, T::plain, true, false, 1},
        {d, "/metronome/live", 0, S::live, {}, T::slideFade, false, true, 2},
        {m, "/metronome/live", 0, S::live, {}, T::liveSlideUp, false, true, 2},
        {d, "/songs", 1, S::desktopSongs, {}, T::plain, false, false, 1},
        {m, "/songs", 1, S::songs, {}, T::plain, true, false, 1},
        {d, "/songs/a", 1, S::desktopSongs, "a", T::slideFade, false, false, 2},
        {m, "/songs/a", 1, S::songEditor, "a", T::slideFade, true, false, 2},
        {d, "/songs/a/live", 1, S::live, {}, T::slideFade, false, true, 3},
        {m, "/songs/a/live", 1, S::live, {}, T::liveSlideUp, false, true, 3},
        {d, "/setlists", 2, S::desktopSetlists, {}, T::plain, false, false, 1},
        {m, "/setlists", 2, S::setlists, {}, T::plain, true, false, 1},
        {d, "/setlists/x", 2, S::desktopSetlists, "x", T::slideFade, false, false, 2},
        {m, "/setlists/x", 2, S::setlistEditor, "x", T::slideFade, true, false, 2},
        {d, "/setlists/x/live", 2, S::live, {}, T::slideFade, false, true, 3},
        {m, "/setlists/x/live", 2, S::live, {}, T::liveSlideUp, false, true, 3},
        {d, "/settings", 3, S::desktopSettings, {}, T::plain, false, false, 1},
        {m, "/settings", 3, S::settings, {}, T::plain, true, false, 1},
        // An id that reads "live" is a song, not the live screen.
        {d, "/songs/live", 1, S::desktopSongs, "live", T::slideFade, false, false, 2},
        {d, "/songs/a%2Fb%3Fc", 1, S::desktopSongs, "a/b?c", T::slideFade, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.variant == d ? "desktop " : "mobile ") << c.path);
        const auto match = matchRoute(c.variant, QString::fromUtf8(c.path));
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->branch, c.branch);
        EXPECT_EQ(match->isLive, c.isLive);
        ASSERT_EQ(static_cast<int>(match->pages.size()), c.pages);
        const RoutePage& top = match->top();
        // Screens and transitions are compared through their names, so a failure prints readable
        // text rather than enum numbers.
        EXPECT_EQ(routeScreenName(top.screen), routeScreenName(c.screen));
        EXPECT_EQ(top.id, c.id);
        EXPECT_EQ(routeTransitionName(top.transition), routeTransitionName(c.transition));
        EXPECT_EQ(top.standalone, c.standalone);
        // The page path is the input exactly, escapes included, while the id above is compared
        // decoded: "a%2Fb%3Fc" gives "a/b?c".
        EXPECT_EQ(top.path, QString::fromUtf8(c.path));
        EXPECT_EQ(match->pages.front().transition, RouteTransition::plain);  // branch roots never animate
    }
}

TEST(RouteTable, PathsThatMatchNoRouteAreNotFound) {
    // Rejected paths include empty and bare-slash paths, empty segments, a trailing slash, too
    // many segments, extra segments under metronome or settings, a top-level "live", a different
    // letter case, a missing leading slash and the percent escapes listed last.
    for (const char* path : {"", "/", "//songs", "/songs/", "/songs//live", "/songs/a/b/c", "/songs/a/b",
                             "/metronome/a", "/metronome/live/x", "/settings/live", "/settings/a", "/live",
                             "/Songs", "songs", "/songs/%", "/songs/%4", "/songs/%zz", "/songs/%C3%28"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(matchRoute(AppVariant::desktop, QString::fromUtf8(path)).has_value());
        EXPECT_FALSE(matchRoute(AppVariant::mobile, QString::fromUtf8(path)).has_value());
    }
}

TEST(RouteTable, AnyIdRoundTripsThroughItsPath) {
    // A 10240-character id checks that a very long id still matches.
    const QString longId(10 * 1024, QLatin1Char('x'));
    for (const QString& id : {QStringLiteral("a/b"), QStringLiteral("what?"), QStringLiteral("#1"),
                              QStringLiteral("100%"), QStringLiteral("two words"), QStringLiteral("Überlied ♪"),
                              QStringLiteral("%2F"), QStringLiteral("live"), longId}) {
        // Only the first 40 characters go into the trace, so the long id does not flood the
        // failure output.
        SCOPED_TRACE(id.left(40).toStdString());
        for (const QString& path : {RoutePath::song(id), RoutePath::songLive(id), RoutePath::setlist(id)}) {
            const auto match = matchRoute(AppVariant::desktop, path);
            ASSERT_TRUE(match.has_value());
            // pages[1] is the item page for all three builders; for songLive it sits below the
            // live page, so back() is used for the path.
            EXPECT_EQ(match->pages[1].id, id);
            EXPECT_EQ(match->pages.back().path, path);
        }
    }
}

TEST(RouteTable, DesktopDetailKeepsItsPageKeyWhenOnlyTheIdChanges) {
    const auto a = matchRoute(AppVariant::desktop, QStringLiteral("/songs/a/live"));
    const auto b = matchRoute(AppVariant::desktop, QStringLiteral("/songs/b/live"));
    const auto mobileA = matchRoute(AppVariant::mobile, QStringLiteral("/songs/a"));
    const auto mobileB = matchRoute(AppVariant::mobile, QStringLiteral("/songs/b"));
    // Desktop gives the pages of /songs/a/live and /songs/b/live the same key at every depth,
    // while mobile editor pages for different ids get different keys.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a->pages[i].key, b->pages[i].key) << i;
    EXPECT_NE(mobileA->pages[1].key, mobileB->pages[1].key);
}

TEST(RouteTable, DestinationsInBranchOrder) {
    const auto& destinations = appNavigationDestinations();
    ASSERT_EQ(destinations.size(), 4u);
    const QStringList labels{"Metronome", "Songs", "Setlists", "Settings"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(destinations[i].label, labels[i]);
        // Each destination's path must match into its own branch index.
        EXPECT_EQ(matchRoute(AppVariant::desktop, destinations[i].path)->branch, i);
    }
}

}  // namespace
}  // namespace orvanta
