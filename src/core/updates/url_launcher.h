#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

// Opens web addresses in the system browser. Only https addresses that parse strictly are ever
// opened: an address from the release feed is outside input.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;

    // True only for an absolute https address with a host that parses in strict mode.
    virtual bool canOpen(const QString& address) const = 0;
    // Opens an address canOpen accepts; false when it is refused or no opener answered.
    virtual QCoro::Task<bool> open(QString address) = 0;
};

// The check every launcher applies before opening anything.
bool isOpenableHttpsAddress(const QString& address);

// The desktop's opener (QDesktopServices).
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool canOpen(const QString& address) const override;
    QCoro::Task<bool> open(QString address) override;
};

}  // namespace orvanta
