#pragma once

#include <QString>

namespace orvanta {

// A stack trace captured with glibc's backtrace() where an error is caught.
class StackTrace {
public:
    static StackTrace capture(int skipFrames = 1);
    const QString& text() const noexcept { return text_; }
    bool isEmpty() const noexcept { return text_.isEmpty(); }

private:
    QString text_;
};

}  // namespace orvanta
