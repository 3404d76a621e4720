#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

// The tempo control's rules as QML calls them (see song_tempo_field.h).
class SongTempoFieldRules final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)

public:
    explicit SongTempoFieldRules(QObject* parent = nullptr) : QObject(parent) {}

    static int minimum();
    static int maximum();
    // The tempo a typed text reports, -1 when it reports none.
    Q_INVOKABLE static int reportedTempo(const QString& text);
    Q_INVOKABLE static int steppedTempo(int current, int step);
    Q_INVOKABLE static int sliderTempo(double value);
};

}  // namespace orvanta
