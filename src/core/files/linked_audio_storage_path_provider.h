#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

// The per-user folders that linked audio lives in. A platform that cannot name one throws.
class LinkedAudioStoragePathProvider {
public:
    virtual ~LinkedAudioStoragePathProvider() = default;
    virtual QCoro::Task<QString> getApplicationSupportPath() = 0;
    virtual QCoro::Task<QString> getApplicationDocumentsPath() = 0;
};

// The platform's folders through QStandardPaths (application data and documents).
class SystemLinkedAudioStoragePathProvider final : public LinkedAudioStoragePathProvider {
public:
    QCoro::Task<QString> getApplicationSupportPath() override;
    QCoro::Task<QString> getApplicationDocumentsPath() override;
};

}  // namespace orvanta
