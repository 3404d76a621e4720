#include "core/errors/orvanta_error.h"

namespace orvanta {

OrvantaError::OrvantaError(QString text) : text_(std::move(text)), what_(text_.toStdString()) {}

ArgumentError::ArgumentError(QString name, QString message, QString valueText)
    : OrvantaError(QStringLiteral("%1: %2 (value: %3)").arg(name, message, valueText)),
      name_(std::move(name)),
      message_(std::move(message)),
      valueText_(std::move(valueText)) {}

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const OrvantaError*>(&error)) return own->text();
    return QString::fromUtf8(error.what());
}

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
