/*
 * Creates one sheet controller per opening of the export sheet. It maps QML's kind string to an
 * export source and asks the services function for a fresh Services set. It runs open before
 * handing the controller back. The provider keeps a pointer to the registry, so each create looks
 * up the export controller, scheduler, mixer and metronome at that time.
 */
#include "features/export/export_sheet_factory.h"

#include "app/registry/registry.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/ui_scheduler_entry.h"
#include "features/export/export_controller.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace orvanta {

ExportSheetController* ExportSheetFactory::create(const QString& kind, const QString& id, const QString& title,
                                                  QObject* owner) {
    ExportSource source;
    if (kind == QStringLiteral("song")) {
        source = SongExportSource{id};
    } else if (kind == QStringLiteral("setlist")) {
        source = SetlistExportSource{id};
    } else {
        // The error reaches QML only when the factory has a JavaScript engine; in every case the
        // caller gets null.
        if (QJSEngine* engine = qjsEngine(this))
            engine->throwError(QStringLiteral("Unknown export source kind: %1").arg(kind));
        return nullptr;
    }
    auto* sheet = new ExportSheetController(services_(), std::move(source), title, owner);
    // With no owner, JavaScript ownership lets QML's garbage collector delete the controller once
    // nothing references it.
    if (!owner) QQmlEngine::setObjectOwnership(sheet, QQmlEngine::JavaScriptOwnership);
    sheet->open();
    return sheet;
}

const Provider<ExportSheetFactory> exportSheetFactoryProvider{
    QStringLiteral("exportSheetFactoryProvider"), [](Registry& registry) {
        // The registry is captured by pointer, so it must outlive the factory.
        Registry* r = &registry;
        return std::make_shared<ExportSheetFactory>([r] {
            // The mixer and metronome are held weakly, so a sheet does not keep them alive; once
            // they are gone, the lambdas return default states.
            std::weak_ptr<AudioMixerController> mixer = r->get(audioMixerControllerProvider);
            std::weak_ptr<MetronomeScreenController> metronome = r->get(metronomeScreenControllerProvider);
            return ExportSheetController::Services{
                .controller = r->get(exportControllerProvider),
                .mixerState = [mixer] {
                    const auto held = mixer.lock();
                    return held ? held->state() : AudioMixerState{};
                },
                .metronomeState = [metronome] {
                    const auto held = metronome.lock();
                    return held ? held->state() : MetronomeScreenState{};
                },
                .scheduler = r->get(uiSchedulerProvider),
            };
        });
    }};

}  // namespace orvanta
