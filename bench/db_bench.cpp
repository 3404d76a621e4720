// orvanta_bench_db [songs]: builds a database of generated songs through the real save path (fixed
// seed), then measures in a fresh process: the open to the first all-songs result with unchanged and
// with rewritten stored beatmaps, one save (p95 of 50), one beatmap regeneration, loading one song with
// its beatmap, the all-songs watch re-emitting after a save, and the open time at twice the songs over
// the open time at the given count. Each open also prints where its time went: reading the songs and
// their child rows, building the beatmaps (and their rows), reading and comparing the stored rows,
// rewriting the rows that differ, and the rest (opening the file, the first listing), as ms and as a
// share of the open. The load average is printed beside the figures. Exits non-zero only when a result
// is wrong.

#include "bench_report.h"
#include "core/db/app_database.h"
#include "core/db/beatmap_refresh_profile.h"
#include "core/db/song_dao.h"
#include "core/logging/logger.h"

#include "core/db/db_test_support.h"
#include "load_average.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

using orvanta::bench::check;
using orvanta::bench::metric;
using orvanta::bench::msSince;
using orvanta::bench::percentile;

DatabaseOptions optionsFor(const QString& path) {
    DatabaseOptions options;
    options.filePath = path;
    return options;
}

QString songId(int i) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')); }

void generate(const QString& path, int from, int to) {
    std::mt19937 random(static_cast<unsigned>(4242 + from));
    AppDatabase database(optionsFor(path));
    for (int i = from; i < to; ++i) {
        const Song song = randomSong(random, songId(i), 1700000000 + i);
        await(database.songDao().saveSong(song));
        await(database.songDao().regenerateBeatmap(song.id));
    }
    await(database.close());
}

void printShares(const std::string& name, double totalMs) {
    const BeatmapRefreshProfile profile = lastBeatmapRefreshProfile();
    const auto ms = [](std::chrono::nanoseconds d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const double reading = ms(profile.readingSongs);
    const double building = ms(profile.buildingBeatmaps);
    const double comparing = ms(profile.comparingRows);
    const double writing = ms(profile.writingRows);
    const std::pair<const char*, double> shares[] = {{"reading_songs", reading},
                                                     {"building_beatmaps", building},
                                                     {"comparing_stored_rows", comparing},
                                                     {"writing_rows", writing},
                                                     {"rest", totalMs - reading - building - comparing - writing}};
    for (const auto& [phase, phaseMs] : shares) {
        metric((name + "." + phase).c_str(), phaseMs, "ms");
        metric((name + "." + phase + "_share").c_str(), totalMs > 0 ? 100.0 * phaseMs / totalMs : 0, "percent");
    }
}

// Time from a fresh database object to its first all-songs result.
double openToFirstList(const QString& path, int expectedSongs, const std::string& name) {
    QElapsedTimer timer;
    timer.start();
    AppDatabase database(optionsFor(path));
    const auto songs = await(database.songDao().getAllSongs());
    const double ms = msSince(timer);
    check(static_cast<int>(songs.size()) == expectedSongs, "all songs listed after open");
    await(database.close());
    metric(name.c_str(), ms, "ms");
    printShares(name, ms);
    return ms;
}

int measure(const QString& path, int songs) {
    printLoadAverage();
    openToFirstList(path, songs, "db.open_unchanged_beatmaps");

    {
        auto raw = openRaw(path);
        raw->exec("UPDATE song_beatmap_entries SET bar_label = bar_label || '~'");
    }
    openToFirstList(path, songs, "db.open_rewriting_all_beatmaps");

    AppDatabase database(optionsFor(path));
    SongDao& dao = database.songDao();
    const auto all = await(dao.getAllSongs());
    check(static_cast<int>(all.size()) == songs, "songs before saving");

    std::vector<double> saves;
    for (int i = 0; i < 50; ++i) {
        const Song song = all[static_cast<std::size_t>(i) % all.size()].copyWith({.title = QStringLiteral("Saved %1").arg(i)});
        QElapsedTimer timer;
        timer.start();
        await(dao.saveSong(song));
        saves.push_back(msSince(timer));
    }
    metric("db.save_song_p95", percentile(saves, 0.95), "ms");

    std::vector<double> regenerations;
    std::vector<double> loads;
    for (int i = 0; i < 20; ++i) {
        const QString id = all[static_cast<std::size_t>(i) % all.size()].id;
        QElapsedTimer timer;
        timer.start();
        await(dao.regenerateBeatmap(id));
        regenerations.push_back(msSince(timer));
        timer.restart();
        const auto song = await(dao.getSongById(id));
        const auto beatmap = await(dao.getSongBeatmap(id));
        loads.push_back(msSince(timer));
        check(song && beatmap.size() > 0, "song and beatmap loaded");
    }
    metric("db.regenerate_beatmap_p95", percentile(regenerations, 0.95), "ms");
    metric("db.load_song_and_beatmap_p95", percentile(loads, 0.95), "ms");

    std::vector<double> reemits;
    {
        std::size_t emissions = 0;
        auto subscription = dao.watchAllSongs().subscribe([&](const std::vector<Song>& list) {
            ++emissions;
            check(static_cast<int>(list.size()) == songs, "watched list size");
        });
        while (emissions < 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (int i = 0; i < 10; ++i) {
            const std::size_t before = emissions;
            QElapsedTimer timer;
            timer.start();
            dao.saveSong(all[static_cast<std::size_t>(i) % all.size()]);
            while (emissions == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            reemits.push_back(msSince(timer));
        }
    }
    metric("db.watch_all_reemit_after_save_p95", percentile(reemits, 0.95), "ms");
    await(database.close());
    return bench::exitCode();
}

// Runs this program again in measuring mode and passes its lines on; returns the open time it printed.
double runChild(const QStringList& arguments, bool forwardAll) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    double openMs = -1;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) continue;
        if (forwardAll) std::printf("%s\n", line.constData());
        const auto parts = line.split(' ');
        if (parts.size() >= 3 && parts[1] == "db.open_unchanged_beatmaps") openMs = parts[2].toDouble();
    }
    check(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, "measuring process succeeded");
    return openMs;
}

}  // namespace

int run(QCoreApplication& app);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run(app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
}

int run(QCoreApplication& app) {
    Logging::setRootLevel(LogLevel::Warning);
    const QStringList args = app.arguments();

    if (args.size() >= 4 && args[1] == "--measure") return measure(args[2], args[3].toInt());
    if (args.size() >= 5 && args[1] == "--generate") {
        generate(args[2], args[3].toInt(), args[4].toInt());
        return 0;
    }
    if (args.size() >= 4 && args[1] == "--open") {
        openToFirstList(args[2], args[3].toInt(), "db.open_unchanged_beatmaps");
        return bench::exitCode();
    }

    const int songs = args.size() >= 2 ? std::max(1, args[1].toInt()) : 1000;
    QTemporaryDir dir;
    const QString path = dir.filePath("orvanta.sqlite");
    QElapsedTimer timer;
    timer.start();
    generate(path, 0, songs);
    metric("db.generate_songs", msSince(timer), "ms");
    std::printf("metric db.songs %d count\n", songs);

    const double openAtN = runChild({"--measure", path, QString::number(songs)}, true);
    // The second half is written by a child as well: once this process has started a child, the
    // thread sanitizer no longer follows its threads' locks (see tests/support/child_process_skip.h).
    runChild({"--generate", path, QString::number(songs), QString::number(2 * songs)}, false);
    const double openAt2N = runChild({"--open", path, QString::number(2 * songs)}, false);
    metric("db.open_at_2n_over_n", openAtN > 0 ? openAt2N / openAtN : 0, "ratio");
    printLoadAverage();
    check(openAtN > 0 && openAt2N > 0, "open times measured");
    return bench::exitCode();
}
