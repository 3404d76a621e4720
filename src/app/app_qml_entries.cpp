/*
 * Registers, in one place, every provider whose object QML may fetch by name. Each expose call
 * makes its provider's name resolvable through QmlEntries, which is what App.entry reads. The
 * start-up calls this before the QML engine is created, so every entry exists before any QML runs.
 */
#include "app/audio_init.h"
#include "app/qml_entries.h"
#include "app/root_controller.h"
#include "app/state/active_editor_item.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/live_view_context_notifier.h"
#include "features/export/export_controller.h"
#include "features/export/export_sheet_factory.h"
#include "features/live/live_screen_controller_provider.h"
#include "features/metronome/screen/metronome_preset_list_provider.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"
#include "features/settings/screen/settings_screen_controller_provider.h"
#include "features/settings/screen/settings_section_factory.h"
#include "features/setlists/setlists_list_provider.h"
#include "features/setlists/setlists_screen_controller.h"
#include "features/songs/song_details_provider.h"
#include "features/songs/songs_list_provider.h"
#include "features/songs/songs_screen_controller.h"

namespace orvanta {

// One line per QObject entry that QML reads; screens add theirs here.
void exposeAppEntriesToQml() {
    // These seven are also App's own properties; exposing them makes them reachable through
    // App.entry as well.
    QmlEntries::expose(rootControllerProvider);
    QmlEntries::expose(audioInitProvider);
    QmlEntries::expose(audioMixerControllerProvider);
    QmlEntries::expose(liveViewContextProvider);
    QmlEntries::expose(activeEditorSongProvider);
    QmlEntries::expose(activeEditorSetlistProvider);
    QmlEntries::expose(externalAudioStopCounterProvider);
    // From here on, the objects have no property on App, so QML reaches them only through
    // App.entry with the provider's name, for example "songsListProvider".
    QmlEntries::expose(metronomeScreenControllerProvider);
    QmlEntries::expose(metronomePresetListProvider);
    QmlEntries::expose(liveScreenControllerProvider);
    QmlEntries::expose(songsListProvider);
    QmlEntries::expose(songDetailsProvider);
    QmlEntries::expose(songsScreenControllerProvider);
    QmlEntries::expose(exportControllerProvider);
    QmlEntries::expose(exportSheetFactoryProvider);
    QmlEntries::expose(settingsScreenControllerProvider);
    QmlEntries::expose(settingsSectionFactoryProvider);
    QmlEntries::expose(setlistsScreenControllerProvider);
    QmlEntries::expose(setlistsListProvider);
}

}  // namespace orvanta
