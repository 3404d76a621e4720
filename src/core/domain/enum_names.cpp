/*
 * Raises the ArgumentError for a name that matches no enumerator, carrying the name given.
 */
#include "core/domain/enum_names.h"

#include "core/errors/orvanta_error.h"

namespace orvanta {

void throwUnknownEnumName(QStringView name) {
    throw ArgumentError(QStringLiteral("name"), QStringLiteral("No enum value with that name"), name.toString());
}

}  // namespace orvanta
