/*
 * Builds the settings controller from the registry's backup exporter, restorer and file dialog
 * service.
 */
#include "features/settings/screen/settings_screen_controller_provider.h"

#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"

namespace orvanta {

const Provider<SettingsScreenController> settingsScreenControllerProvider{
    QStringLiteral("settingsScreenControllerProvider"), [](Registry& registry) {
        // Both entries are fetched when the controller is made and captured by value. The callback
        // runs after each successful restore and so never needs the registry.
        auto song = registry.get(activeEditorSongProvider);
        auto setlist = registry.get(activeEditorSetlistProvider);
        // A restore replaces every record: the items open in the editors may be gone.
        return std::make_shared<SettingsScreenController>(
            registry.read(backupExporterProvider), registry.read(backupRestorerProvider),
            registry.read(fileDialogServiceProvider), [song, setlist] {
                song->clear();
                setlist->clear();
            });
    }};

}  // namespace orvanta
