#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <string>
#include <type_traits>

namespace orvanta {

// Base of every error the system raises. text() is what a user-facing
// "Save failed: <error>" message shows.
class OrvantaError : public std::exception {
public:
    explicit OrvantaError(QString text);
    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString text_;
    std::string what_;
};

// Converts an offending value to the text an argument error shows.
template <typename T>
QString argumentValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_convertible_v<T, QString>) {
        return QString(value);
    } else if constexpr (requires { value.toString(); }) {
        return value.toString();
    } else {
        static_assert(sizeof(T) == 0, "no text form for this argument value");
    }
}

// A bad argument or field: "<name>: <message> (value: <value>)", or without a name
// "<message> (value: <value>)".
class ArgumentError : public OrvantaError {
public:
    ArgumentError(QString name, QString message, QString valueText);
    template <typename T>
        requires(!std::is_convertible_v<T, QString>)
    ArgumentError(QString name, QString message, const T& value)
        : ArgumentError(std::move(name), std::move(message), argumentValueText(value)) {}
    ArgumentError(QString name, QString message, const char* value)
        : ArgumentError(std::move(name), std::move(message), QString::fromUtf8(value)) {}

    const QString& name() const noexcept { return name_; }
    const QString& message() const noexcept { return message_; }
    const QString& valueText() const noexcept { return valueText_; }

private:
    QString name_;
    QString message_;
    QString valueText_;
};

// A call made in the wrong state.
class StateError : public OrvantaError {
public:
    explicit StateError(QString message) : OrvantaError(std::move(message)) {}
};

// An operation that this build or this value does not support.
class UnimplementedError : public OrvantaError {
public:
    explicit UnimplementedError(QString message) : OrvantaError(std::move(message)) {}
};

// Malformed stored or imported data.
class FormatError : public OrvantaError {
public:
    explicit FormatError(QString message) : OrvantaError(std::move(message)) {}
};

// Files and child processes.
class IoError : public OrvantaError {
public:
    explicit IoError(QString message) : OrvantaError(std::move(message)) {}
};

// HTTP and time-outs.
class NetworkError : public OrvantaError {
public:
    explicit NetworkError(QString message) : OrvantaError(std::move(message)) {}
};

// The text of any caught error: text() for ours, what() for the rest.
QString errorText(const std::exception& error);
QString errorText(const std::exception_ptr& error);

}  // namespace orvanta
