// Runs one database operation in a process of its own, for the fault tests:
//
//   orvanta_db_crash_helper <save|regenerate|open> <database file> <kill at>
//     counts the statements of the operation and sends itself SIGKILL just before statement <kill at>
//     (0: never); on success prints "statements <n>".
//   orvanta_db_crash_helper lock <database file>
//     holds the write lock of the file, prints "locked" and waits to be killed.

#include "core/db/song_dao.h"

#include "db_test_support.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

struct KillSwitch {
    std::atomic<bool> armed{false};
    std::atomic<int> count{0};
    int killAt = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    const QString scenario = args[1];
    const QString path = args[2];

    if (scenario == "lock") {
        auto db = openRaw(path);
        db->exec("BEGIN IMMEDIATE");
        std::printf("locked\n");
        std::fflush(stdout);
        QThread::sleep(60);
        return 0;
    }

    auto kill = std::make_shared<KillSwitch>();
    kill->killAt = args.size() > 3 ? args[3].toInt() : 0;
    DatabaseOptions options = testDatabaseOptions(path);
    options.beforeStatement = [kill](const std::string&) {
        if (!kill->armed) return;
        if (++kill->count == kill->killAt) std::raise(SIGKILL);
    };
    AppDatabase database(options);
    SongDao& songs = database.songDao();
    try {
        if (scenario == "open") {
            kill->armed = true;
            await(songs.getAllSongs());
        } else {
            await(songs.getAllSongs());  // the open runs unarmed
            kill->armed = true;
            if (scenario == "save") await(songs.saveSong(crashHelperChangedSong()));
            if (scenario == "regenerate") await(songs.regenerateBeatmap("s1"));
        }
        // One more statement after the commit, so the last kill point shows the committed state.
        await(database.run([](DbSession& session) { session.selectInteger("SELECT 1"); }));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    std::printf("statements %d\n", kill->count.load());
    return 0;
}
