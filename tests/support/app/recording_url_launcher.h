#pragma once

#include "core/errors/orvanta_error.h"
#include "core/updates/url_launcher.h"

#include <QObject>
#include <QStringList>

namespace orvanta::testing {

// Opens nothing: records every address handed to open, after the same https check as the real
// launcher. Answers as told: true, false (no opener answered) or an IoError. Tests never reach a
// browser or the network through it.
class RecordingUrlLauncher final : public QObject, public UrlLauncher {
    Q_OBJECT
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)

public:
    QStringList opened() const { return opened_; }
    Q_INVOKABLE void setAnswer(bool opens) { answer_ = opens; }
    Q_INVOKABLE void setFailure(const QString& text) { failure_ = text; }

    bool canOpen(const QString& address) const override { return isOpenableHttpsAddress(address); }
    QCoro::Task<bool> open(QString address) override {
        if (!failure_.isEmpty()) throw IoError(failure_);
        opened_.append(address);
        emit changed();
        co_return answer_;
    }

signals:
    void changed();

private:
    QStringList opened_;
    bool answer_ = true;
    QString failure_;
};

}  // namespace orvanta::testing
