#pragma once

#include "core/errors/orvanta_error.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace orvanta::testing {

// What a refused record must raise: field name, message and value text.
struct ExpectedArgumentError {
    QString name;
    QString message;
    QString value;
};

// Runs fn and checks that it raises exactly the expected ArgumentError (or nothing, when none is expected).
inline void expectArgumentError(const std::function<void()>& fn, const std::optional<ExpectedArgumentError>& expected) {
    try {
        fn();
    } catch (const ArgumentError& error) {
        ASSERT_TRUE(expected.has_value()) << "unexpected error: " << error.text().toStdString();
        EXPECT_EQ(error.name(), expected->name);
        EXPECT_EQ(error.message(), expected->message);
        EXPECT_EQ(error.valueText(), expected->value);
        return;
    }
    EXPECT_FALSE(expected.has_value()) << "no error, expected " << expected->message.toStdString();
}

}  // namespace orvanta::testing
