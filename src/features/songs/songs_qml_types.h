#pragma once

#include "features/songs/song_details_provider.h"
#include "features/songs/song_list_model.h"
#include "features/songs/songs_list_provider.h"
#include "features/songs/songs_screen_controller.h"
#include "features/songs/watched_list_provider.h"

#include <QtQml/qqml.h>

namespace orvanta {

// The songs list's C++ types as QML sees them (import Orvanta.Songs): their enums and properties.
// The objects themselves come from the registry (App.entry("songsListProvider")).
// The status, error text and count every watched list shares (no name of its own in QML).
struct WatchedListProviderForeign {
    Q_GADGET
    QML_FOREIGN(orvanta::WatchedListProvider)
    QML_ANONYMOUS
};

struct SongsListProviderForeign {
    Q_GADGET
    QML_FOREIGN(orvanta::SongsListProvider)
    QML_NAMED_ELEMENT(SongsListProvider)
    QML_UNCREATABLE("Read it with App.entry(\"songsListProvider\").")
};

struct SongListModelForeign {
    Q_GADGET
    QML_FOREIGN(orvanta::SongListModel)
    QML_NAMED_ELEMENT(SongListModel)
    QML_UNCREATABLE("The songs list provider's model.")
};

struct SongsScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(orvanta::SongsScreenController)
    QML_NAMED_ELEMENT(SongsScreenController)
    QML_UNCREATABLE("Read it with App.entry(\"songsScreenControllerProvider\").")
};

struct SongDetailsHandleForeign {
    Q_GADGET
    QML_FOREIGN(orvanta::SongDetailsHandle)
    QML_NAMED_ELEMENT(SongDetailsHandle)
    QML_UNCREATABLE("Made by App.entry(\"songDetailsProvider\").watchSong(id).")
};

}  // namespace orvanta
