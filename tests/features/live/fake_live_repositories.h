/*
 * In-memory song and setlist stores for the live tests, plus a path repair that changes nothing.
 * Songs and beatmaps sit in two hashes that `put` keeps in step, and every save and update goes
 * through it. The single-item song reads log themselves to `reads` before awaiting the latch, so a
 * test sees which reads began even while they are held. A missing id throws StateError on load but
 * gives an empty optional from getSongById.
 */
#pragma once

#include "core/audio/fakes/manual_latch.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"
#include "core/timing/song_playback_beatmap.h"

#include <QHash>
#include <QStringList>

namespace orvanta::testing {

// Songs and their beatmaps in memory; every read is written to `reads` and may be held by `latch`.
class FakeSongRepository final : public SongRepository {
public:
    // Stores the song with the beatmap the builder makes of it.
    void put(const Song& song) {
        songs[song.id] = song;
        // Rebuilding the beatmap here keeps loadSongBeatmap in step with the stored song after
        // every save or update.
        beatmaps[song.id] = SongPlaybackBeatmapBuilder().build(song);
    }

    QCoro::Task<Song> loadSong(QString id) override {
        // Logged before the latch, so a held read still shows up.
        reads << "song " + id;
        co_await latch;
        if (!songs.contains(id)) throw StateError("Song not found: " + id);
        Song song = songs.value(id);
        co_return song;
    }
    QCoro::Task<std::optional<Song>> getSongById(QString id) override {
        reads << "getSongById " + id;
        co_await latch;
        std::optional<Song> song;
        if (songs.contains(id)) song = songs.value(id);
        co_return song;
    }
    QCoro::Task<SongBeatmap> loadSongBeatmap(QString id) override {
        reads << "beatmap " + id;
        co_await latch;
        if (!beatmaps.contains(id)) throw StateError("Beatmap not found for song: " + id);
        SongBeatmap beatmap = beatmaps.value(id);
        co_return beatmap;
    }
    // Bulk reads neither log nor wait on the latch.
    QCoro::Task<std::vector<Song>> getAllSongs() override { co_return std::vector<Song>(songs.begin(), songs.end()); }
    Stream<std::vector<Song>> watchAllSongs() override { return {}; }
    Stream<std::optional<Song>> watchSongById(QString) override { return {}; }
    QCoro::Task<void> saveSong(Song song) override {
        put(song);
        co_return;
    }
    QCoro::Task<void> updateSong(Song song) override {
        put(song);
        co_return;
    }
    QCoro::Task<void> renameSong(QString id, QString title) override {
        // Changes only the title; the beatmap stays as it was, and for an unknown id QHash's
        // operator[] first adds a default-constructed song.
        songs[id].title = title;
        co_return;
    }
    QCoro::Task<void> deleteSong(QString id) override {
        songs.remove(id);
        beatmaps.remove(id);
        co_return;
    }
    // Does nothing, so a beatmap changes only through put.
    QCoro::Task<void> regenerateBeatmap(QString) override { co_return; }

    QHash<QString, Song> songs;
    QHash<QString, SongBeatmap> beatmaps;
    QStringList reads;
    ManualLatch latch;
};

class FakeSetlistRepository final : public SetlistRepository {
public:
    QCoro::Task<Setlist> loadSetlist(QString id) override {
        // Setlist loads wait on the latch but log no read.
        co_await latch;
        if (!setlists.contains(id)) throw StateError("Setlist not found: " + id);
        Setlist setlist = setlists.value(id);
        co_return setlist;
    }
    QCoro::Task<std::vector<Setlist>> getAllSetlists() override {
        co_return std::vector<Setlist>(setlists.begin(), setlists.end());
    }
    Stream<std::vector<Setlist>> watchAllSetlists() override { return {}; }
    Stream<std::optional<Setlist>> watchSetlistById(QString) override { return {}; }
    QCoro::Task<void> saveSetlist(Setlist setlist) override {
        setlists[setlist.id] = setlist;
        co_return;
    }
    QCoro::Task<void> deleteSetlist(QString id) override {
        setlists.remove(id);
        co_return;
    }

    QHash<QString, Setlist> setlists;
    ManualLatch latch;
};

// Every linked file is found where it is stored.
class IdentityPathRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) override { co_return file; }
};

}  // namespace orvanta::testing
