/*
 * Checks Router, which keeps the current location and branch for one app variant, along with a
 * remembered location for each branch. go and goBranch return whether the state changed, and the
 * listener is called for each change. pop moves one page up the matched chain, and asks an
 * optional pop guard first while a live screen is shown. A path that matches no route produces a
 * not-found state that leaves the branch memory alone.
 */
#include "features/shell/router.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(Router, StartsAtTheMetronomeWithEveryBranchAtItsRoot) {
    // An empty initial path, "/" and "/metronome" all land on the metronome; a valid initial path
    // instead selects its own branch.
    for (const QString& initial : {QString(), QStringLiteral("/"), QStringLiteral("/metronome")}) {
        Router router(AppVariant::desktop, initial);
        EXPECT_EQ(router.state().location, QStringLiteral("/metronome"));
        EXPECT_EQ(router.state().currentBranch, metronomeBranch);
        EXPECT_TRUE(router.state().found());
        EXPECT_EQ(router.state().branchLocations[songsBranch], QStringLiteral("/songs"));
    }
    Router handed(AppVariant::desktop, QStringLiteral("/setlists/x"));
    EXPECT_EQ(handed.state().currentBranch, setlistsBranch);
    EXPECT_EQ(handed.state().location, QStringLiteral("/setlists/x"));
}

TEST(Router, EachBranchReturnsWhereItWasLeft) {
    Router router(AppVariant::desktop);
    int changes = 0;
    router.setListener([&] { ++changes; });
    EXPECT_TRUE(router.go(RoutePath::song(QStringLiteral("a"))));
    EXPECT_TRUE(router.goBranch(metronomeBranch));
    EXPECT_EQ(router.state().location, QStringLiteral("/metronome"));
    EXPECT_TRUE(router.goBranch(songsBranch));
    EXPECT_EQ(router.state().location, QStringLiteral("/songs/a"));
    EXPECT_EQ(router.state().currentBranch, songsBranch);
    // There are three changes: the go into the song and the two branch switches.
    EXPECT_EQ(changes, 3);

    // The current branch again, and the same location again, change nothing.
    EXPECT_FALSE(router.goBranch(songsBranch));
    EXPECT_FALSE(router.go(QStringLiteral("/songs/a")));
    // Branch indexes outside 0..3 are refused without a change.
    EXPECT_FALSE(router.goBranch(-1));
    EXPECT_FALSE(router.goBranch(4));
    EXPECT_EQ(changes, 3);
}

TEST(Router, PopGoesOnePageUpTheChain) {
    struct PopCase { const char* from; std::optional<const char*> to; };
    // A missing target means nothing lies above the page: branch roots and unmatched paths stay
    // where they are and pop returns false. An escaped id keeps its escape in the popped location.
    for (const auto& c : std::vector<PopCase>{{"/songs/a/live", "/songs/a"},
                                              {"/songs/a", "/songs"},
                                              {"/metronome/live", "/metronome"},
                                              {"/setlists/x%2Fy/live", "/setlists/x%2Fy"},
                                              {"/songs", std::nullopt},
                                              {"/settings", std::nullopt},
                                              {"/nowhere", std::nullopt}}) {
        SCOPED_TRACE(c.from);
        for (auto variant : {AppVariant::desktop, AppVariant::mobile}) {
            Router router(variant);
            router.go(QString::fromUtf8(c.from));
            EXPECT_EQ(router.pop(), c.to.has_value());
            EXPECT_EQ(router.state().location, QString::fromUtf8(c.to.value_or(c.from)));
        }
    }
}

TEST(Router, PopGuardRefusesWhileItSaysNoAndGoesWithTheLiveScreen) {
    Router router(AppVariant::desktop);
    router.go(RoutePath::songLive(QStringLiteral("a")));
    bool canExit = false;
    int asked = 0;
    // The guard counts each time it is asked, and its false answer blocks the pop off the live
    // screen.
    router.setPopGuard([&] { ++asked; return canExit; });
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(router.state().location, QStringLiteral("/songs/a/live"));
    canExit = true;
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.state().location, QStringLiteral("/songs/a"));
    EXPECT_EQ(asked, 2);

    canExit = false;  // the guard left with the live screen
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(asked, 2);
}

TEST(Router, UnknownPathShowsNotFoundAndKeepsTheBranches) {
    Router router(AppVariant::desktop);
    router.go(QStringLiteral("/songs/a"));
    for (const QString& bad : {QStringLiteral("//songs"), QStringLiteral("/songs/a/b/c"), QStringLiteral("/x"),
                               QStringLiteral("/songs/%zz"), QString(10 * 1024, QLatin1Char('/'))}) {
        // Each unmatched path counts as a change. The location shows the raw text, even 10240
        // slashes, while the current branch and the songs branch's memory stay as before.
        EXPECT_TRUE(router.go(bad));
        EXPECT_FALSE(router.state().found());
        EXPECT_FALSE(router.state().isLive());
        EXPECT_EQ(router.state().location, bad);
        EXPECT_EQ(router.state().currentBranch, songsBranch);
        EXPECT_EQ(router.state().branchLocations[songsBranch], QStringLiteral("/songs/a"));
        // Returning to /songs/a first makes each bad path start from the same found state.
        router.go(QStringLiteral("/songs/a"));
    }
    // "Go to Metronome" from the not-found page, and the current branch's tab, both leave it.
    router.go(QStringLiteral("/x"));
    // From not-found, goBranch on the current branch is a change that restores the branch's
    // remembered location, unlike the same call from a found state.
    EXPECT_TRUE(router.goBranch(songsBranch));
    EXPECT_EQ(router.state().location, QStringLiteral("/songs/a"));
}

TEST(Router, LocationIsCanonicalAndLiveFollowsTheRoute) {
    Router router(AppVariant::mobile);
    router.go(QStringLiteral("/songs/two words"));
    // The stored location is canonical: a raw space becomes %20.
    EXPECT_EQ(router.state().location, QStringLiteral("/songs/two%20words"));
    EXPECT_FALSE(router.state().isLive());
    router.go(QStringLiteral("/setlists/x/live"));
    EXPECT_TRUE(router.state().isLive());
    EXPECT_EQ(router.state().currentBranch, setlistsBranch);
    // branchMatch gives the match for another branch's remembered location, with its id decoded.
    EXPECT_EQ(router.branchMatch(songsBranch)->top().id, QStringLiteral("two words"));
}

}  // namespace
}  // namespace orvanta
