#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <variant>

namespace orvanta {

// Nothing running: the initial state.
struct ExportIdle {
    friend bool operator==(const ExportIdle&, const ExportIdle&) = default;
};

// A run in progress, 0..1.
struct ExportRunning {
    double progress = 0.0;
    friend bool operator==(const ExportRunning&, const ExportRunning&) = default;
};

// The run ended and every output file exists; filePaths in saving order.
struct ExportComplete {
    QStringList filePaths;
    QStringList warnings;
    friend bool operator==(const ExportComplete&, const ExportComplete&) = default;
};

// The run or the saving failed; message is shown to the user.
struct ExportFailed {
    QString message;
    friend bool operator==(const ExportFailed&, const ExportFailed&) = default;
};

// The export controller's one state record: exactly one of the four. QML reads kind and the
// fields of the current kind (the others are empty).
class ExportState {
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(double progress READ progress CONSTANT)
    Q_PROPERTY(QStringList filePaths READ filePaths CONSTANT)
    Q_PROPERTY(QStringList warnings READ warnings CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    enum class Kind { Idle, Running, Complete, Failed };
    Q_ENUM(Kind)

    using Value = std::variant<ExportIdle, ExportRunning, ExportComplete, ExportFailed>;

    ExportState() = default;
    // Any of the four records is a state.
    template <typename Record>
        requires std::is_constructible_v<Value, Record>
    ExportState(Record record) : value_(std::move(record)) {}

    const Value& value() const { return value_; }
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    double progress() const;
    QStringList filePaths() const;
    QStringList warnings() const;
    QString message() const;

    friend bool operator==(const ExportState&, const ExportState&) = default;

private:
    Value value_;
};

}  // namespace orvanta

Q_DECLARE_METATYPE(orvanta::ExportState)
