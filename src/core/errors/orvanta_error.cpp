/*
 * Builds the texts that the system's errors carry, and reads a displayable text back from any
 * caught exception, preferring the stored QString of system errors over what().
 */
#include "core/errors/orvanta_error.h"

namespace orvanta {

// what_ holds a std::string copy of text_, so what() can return a pointer that lives as long as
// the error.
OrvantaError::OrvantaError(QString text) : text_(std::move(text)), what_(text_.toStdString()) {}

namespace {
QString argumentErrorText(const QString& name, const QString& message, const QString& valueText) {
    // An argument error may name no argument (a whole list was refused): then the message leads.
    if (name.isEmpty()) return QStringLiteral("%1 (value: %2)").arg(message, valueText);
    return QStringLiteral("%1: %2 (value: %3)").arg(name, message, valueText);
}
}  // namespace

ArgumentError::ArgumentError(QString name, QString message, QString valueText)
    : OrvantaError(argumentErrorText(name, message, valueText)),
      name_(std::move(name)),
      message_(std::move(message)),
      valueText_(std::move(valueText)) {}

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const OrvantaError*>(&error)) return own->text();
    return QString::fromUtf8(error.what());
}

// Rethrowing lets the typed catch clauses sort the exception. A null pointer yields an empty
// string, and a non-std exception yields "Unknown error".
QString errorText(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace orvanta
