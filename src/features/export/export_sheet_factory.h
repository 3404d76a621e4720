#pragma once

#include "app/registry/provider.h"
#include "features/export/export_sheet_controller.h"

#include <QObject>
#include <QString>

#include <functional>

namespace orvanta {

// Makes the controller of one opening of the export sheet, over the registry's export controller,
// mixer, practice metronome (its click sound) and UI timers. QML calls it when it opens the sheet and owns what it gets.
class ExportSheetFactory : public QObject {
    Q_OBJECT

public:
    explicit ExportSheetFactory(std::function<ExportSheetController::Services()> services, QObject* parent = nullptr)
        : QObject(parent), services_(std::move(services)) {}

    // kind "song" or "setlist"; the sheet's choices start as the defaults and open() has run.
    // The controller is owner's child (the sheet's, so it goes with the sheet), or QML's when
    // there is no owner. Any other kind is a JavaScript error.
    Q_INVOKABLE orvanta::ExportSheetController* create(const QString& kind, const QString& id, const QString& title,
                                                       QObject* owner = nullptr);

private:
    std::function<ExportSheetController::Services()> services_;
};

extern const Provider<ExportSheetFactory> exportSheetFactoryProvider;

}  // namespace orvanta
