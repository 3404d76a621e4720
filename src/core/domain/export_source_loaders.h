#pragma once

#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

// Where the offline export loads the song it renders. The song repository is one,
// so the export reads songs through the same validated door as everything else.
class SongExportSourceLoader {
public:
    virtual ~SongExportSourceLoader() = default;

    // The whole song of that id; fails with StateError "Song not found: <id>" when there is none.
    virtual QCoro::Task<Song> loadSong(QString id) = 0;
};

// Where the offline export loads the setlist it renders (the setlist repository is one).
class SetlistExportSourceLoader {
public:
    virtual ~SetlistExportSourceLoader() = default;

    // The whole setlist with its items and their transition steps; fails with
    // StateError "Setlist not found: <id>" when there is none.
    virtual QCoro::Task<Setlist> loadSetlist(QString id) = 0;
};

}  // namespace orvanta
