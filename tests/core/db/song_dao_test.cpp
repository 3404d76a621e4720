#include "core/db/song_dao.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct SongDaoTest : ::testing::Test {
    TempDir dir;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    SongDao& songs = database.songDao();
};

}  // namespace

TEST_F(SongDaoTest, SavedSongLoadsBackWhole) {
    const Song song = sampleSong(newId());
    await(songs.saveSong(song));
    EXPECT_EQ(await(songs.getSongById(song.id)), song);
}
