/*
 * Registers the embedded font resources with Qt's font database once per process and reports
 * whether every file was accepted.
 */
#include "core/widgets/kit_fonts.h"

#include "core/logging/logger.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>

namespace orvanta {

namespace {
const Logger log("KitFonts");
}

QStringList kitFontFiles() {
    return {
        QStringLiteral(":/orvanta/fonts/Outfit-Regular.ttf"),
        QStringLiteral(":/orvanta/fonts/Outfit-Medium.ttf"),
        QStringLiteral(":/orvanta/fonts/Outfit-SemiBold.ttf"),
        QStringLiteral(":/orvanta/fonts/Outfit-Bold.ttf"),
        QStringLiteral(":/orvanta/fonts/JetBrainsMono-Medium.ttf"),
        QStringLiteral(":/orvanta/fonts/JetBrainsMono-SemiBold.ttf"),
        QStringLiteral(":/orvanta/fonts/JetBrainsMono-Bold.ttf"),
        QStringLiteral(":/orvanta/fonts/MaterialIcons-Regular.ttf"),
    };
}

bool loadKitFonts() {
    // Because of call_once, the attempt runs only once; later calls, even after a failure or a
    // missing GUI application, only return the stored result.
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            log.warning(QStringLiteral("Fonts need a GUI application; using the system fonts."));
            return;
        }
        // The result starts true and any failing file clears it, so one bad font makes the result
        // false while the remaining files still load.
        loaded = true;
        for (const QString& file : kitFontFiles()) {
            if (QFontDatabase::addApplicationFont(file) < 0) {
                log.warning(QStringLiteral("Could not load font %1.").arg(file));
                loaded = false;
            }
        }
    });
    return loaded;
}

}  // namespace orvanta
