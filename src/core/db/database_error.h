#pragma once

#include "core/errors/orvanta_error.h"

namespace orvanta {

// An error reported by SQLite; the text is SQLite's own reason ("database is locked",
// "file is not a database", "database or disk is full").
class DatabaseError : public IoError {
public:
    DatabaseError(QString message, int resultCode, int extendedResultCode)
        : IoError(std::move(message)), resultCode_(resultCode), extendedResultCode_(extendedResultCode) {}

    int resultCode() const noexcept { return resultCode_; }
    int extendedResultCode() const noexcept { return extendedResultCode_; }

private:
    int resultCode_;
    int extendedResultCode_;
};

}  // namespace orvanta
