#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

// What the settings screen's Data section shows: two busy flags and one message of the last
// backup operation.
struct SettingsScreenState {
    Q_GADGET
    Q_PROPERTY(bool isExporting MEMBER isExporting)
    Q_PROPERTY(bool isImporting MEMBER isImporting)
    Q_PROPERTY(QString errorMessage READ errorText)
    Q_PROPERTY(QString successMessage READ successText)

public:
    bool isExporting = false;
    bool isImporting = false;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;

    // A value not given keeps the current one; an absent message never removes one, only the
    // clear flags do (and they win over a message given with them).
    struct Changes {
        std::optional<bool> isExporting;
        std::optional<bool> isImporting;
        std::optional<QString> errorMessage;
        std::optional<QString> successMessage;
        bool clearErrorMessage = false;
        bool clearSuccessMessage = false;
    };
    SettingsScreenState copyWith(const Changes& changes) const;

    QString errorText() const { return errorMessage.value_or(QString()); }
    QString successText() const { return successMessage.value_or(QString()); }

    friend bool operator==(const SettingsScreenState&, const SettingsScreenState&) = default;
};

}  // namespace orvanta
