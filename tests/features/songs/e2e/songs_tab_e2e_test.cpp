#include "driven_app_test.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvanta::testing {
namespace {

constexpr int songsDestinationIndex = 1;

QString shotFolder() { return QStringLiteral(ORVANTA_SCREENSHOT_DIR); }

// Primary buttons inside `area`: boxes of accent-filled pixels at least 60 wide and 20 high, top to
// bottom. Rows of accent runs that overlap and follow each other make one box.
std::vector<QRect> primaryButtons(const QImage& s, const QRect& area) {
    std::vector<QRect> boxes;
    std::vector<QRect> open;  // boxes that reached the previous row
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::vector<QRect> reached;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!near(s.pixelColor(x, y), accentOnScreen, 10)) continue;
            const int start = x;
            while (x + 1 <= area.right() && near(s.pixelColor(x + 1, y), accentOnScreen, 10)) ++x;
            if (x - start + 1 < 20) continue;
            QRect run(QPoint(start, y), QPoint(x, y));
            for (auto it = open.begin(); it != open.end();) {
                if (it->left() <= run.right() && run.left() <= it->right()) {
                    run = run.united(*it);
                    it = open.erase(it);
                } else {
                    ++it;
                }
            }
            reached.push_back(run);
        }
        for (const QRect& done : open) boxes.push_back(done);
        open = reached;
    }
    for (const QRect& done : open) boxes.push_back(done);
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const QRect& b) { return b.width() < 60 || b.height() < 20; }),
                boxes.end());
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    return boxes;
}

class SongsTabEndToEnd : public DrivenAppTest {};

// The Songs tab in the real window, driven by pointer and keys: the empty list's New Song button, a
// name typed into the dialog and Enter; the row shows in the list, and after SIGTERM the database
// holds the song with the new song's defaults and its stored beatmap.
TEST_F(SongsTabEndToEnd, ASongCreatedInTheWindowIsListedAndStored) {
    const RailOnScreen rail = session.waitForRail(90000);
    ASSERT_FALSE(rail.shot.isNull()) << "the rail never showed\n" << failure();
    const QRect window = rail.window;
    const int contentLeft = rail.contentLeft;
    // The list pane: the left two fifths of the content.
    const QRect listPane(QPoint(contentLeft, window.top()),
                         QPoint(contentLeft + (window.right() - contentLeft) * 2 / 5, window.bottom()));

    const QPoint songs(window.left() + 40, rail.metronomeY + songsDestinationIndex * railDestinationHeight);
    ASSERT_TRUE(session.click(songs));
    // The empty list: the header's New Song button above the empty state's.
    std::vector<QRect> buttons;
    const QImage emptyShot = session.waitFor(
        [&](const QImage& s) {
            const auto selected = selectedRailY(s, window);
            if (!selected || std::abs(*selected - songs.y()) > 4) return false;
            buttons = primaryButtons(s, listPane);
            return buttons.size() == 2;
        },
        30000);
    ASSERT_FALSE(emptyShot.isNull()) << "the songs tab never showed its empty list\n" << failure();
    emptyShot.save(shotFolder() + QStringLiteral("/songs_e2e_empty.png"));

    ASSERT_TRUE(session.click(buttons[1].center()));
    // The name dialog: its Save button outside the list pane's buttons.
    const QImage dialogShot = session.waitFor(
        [&](const QImage& s) {
            const auto now = primaryButtons(s, window);
            return std::any_of(now.begin(), now.end(), [&](const QRect& b) { return !listPane.contains(b.center()); });
        },
        30000);
    ASSERT_FALSE(dialogShot.isNull()) << "the name dialog never showed\n" << failure();
    dialogShot.save(shotFolder() + QStringLiteral("/songs_e2e_dialog.png"));
    ASSERT_TRUE(session.xdotool({"type", "--delay", "20", "Encore <b>7</b>"}));
    ASSERT_TRUE(session.xdotool({"key", "Return"}));

    // The list with its one row: the dialog gone, the empty state's button with it, and the row's
    // title under the header in full white once the row has faded in.
    const QRect firstRow(QPoint(listPane.left(), buttons[0].bottom() + 8), QSize(listPane.width(), 100));
    const QImage listed = session.waitFor(
        [&](const QImage& s) {
            if (primaryButtons(s, window).size() != 1) return false;
            for (int y = firstRow.top(); y <= firstRow.bottom(); ++y)
                for (int x = firstRow.left(); x <= firstRow.right(); ++x)
                    if (near(s.pixelColor(x, y), Qt::white, 10)) return true;
            return false;
        },
        30000);
    ASSERT_FALSE(listed.isNull()) << "the list never showed the new row\n" << failure();
    listed.save(shotFolder() + QStringLiteral("/songs_e2e_listed.png"));

    const auto exit = app.terminateAndWait(30000);
    ASSERT_TRUE(exit.has_value()) << "no exit within 30 s\n" << failure();
    EXPECT_EQ(*exit, 0) << failure();

    const QString path = findInHome(QStringLiteral("orvanta.sqlite"));
    ASSERT_FALSE(path.isEmpty()) << "no orvanta.sqlite under the home folder\n" << failure();
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(database,
                            "SELECT id, title, start_bpm, beats_per_bar, beat_unit, count_in_bars, end_bar FROM songs");
    ASSERT_TRUE(query.executeStep()) << "no song stored\n" << failure();
    const std::string id = query.getColumn(0).getString();
    EXPECT_EQ(query.getColumn(1).getString(), "Encore <b>7</b>");
    EXPECT_EQ(query.getColumn(2).getInt(), 120);
    EXPECT_EQ(query.getColumn(3).getInt(), 4);
    EXPECT_EQ(query.getColumn(4).getInt(), 4);
    EXPECT_EQ(query.getColumn(5).getInt(), 2);
    EXPECT_EQ(query.getColumn(6).getInt(), 32);
    EXPECT_FALSE(query.executeStep()) << "more than one song stored";
    SQLite::Statement entries(database, "SELECT COUNT(*) FROM song_beatmap_entries WHERE song_id = ?");
    entries.bind(1, id);
    ASSERT_TRUE(entries.executeStep());
    EXPECT_EQ(entries.getColumn(0).getInt(), 34) << "two count-in bars and 32 song bars";
}

}  // namespace
}  // namespace orvanta::testing
