/*
 * Checks Setlist::copyWith and SetlistItem::copyWith. An empty change set gives an equal copy, and
 * a non-empty one replaces only the given fields, while ids, creation time and untouched fields
 * carry over.
 */
#include "core/domain/setlist.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(SetlistCopyWith, KeepsIdentityAndReplacesGivenFields) {
    const SetlistItem item{.id = "slot", .songId = "s", .songTitle = "Song", .playbackEnabled = true,
                           .playAttachedAudio = true,
                           .transitionSteps = {{.id = "st", .type = SetlistTransitionStepType::countInBars, .value = 2}}};
    const Setlist setlist{.id = "set", .title = "Friday", .createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4)),
                          .items = {item}};

    EXPECT_EQ(setlist.copyWith({}), setlist);
    const Setlist renamed = setlist.copyWith({.title = "Saturday"});
    EXPECT_EQ(renamed.title, "Saturday");
    EXPECT_EQ(renamed.id, setlist.id);
    EXPECT_EQ(renamed.createdAt, setlist.createdAt);
    EXPECT_EQ(renamed.items, setlist.items);

    // An explicit empty vector counts as given, so the step list is cleared rather than kept.
    const SetlistItem disabled = item.copyWith({.playbackEnabled = false, .transitionSteps = std::vector<SetlistTransitionStep>{}});
    EXPECT_FALSE(disabled.playbackEnabled);
    EXPECT_TRUE(disabled.playAttachedAudio);
    EXPECT_TRUE(disabled.transitionSteps.empty());
    EXPECT_EQ(disabled.id, item.id);
    EXPECT_EQ(disabled.songId, item.songId);
    EXPECT_EQ(disabled.songTitle, item.songTitle);
}

}  // namespace
}  // namespace orvanta
