/*
 * Captures up to 64 return addresses with backtrace, symbolizes them and numbers the kept frames
 * from 0 after dropping skipFrames; if symbolization fails the trace stays empty.
 */
#include "core/logging/stack_trace.h"

#include <QStringList>

#include <execinfo.h>

#include <cstdlib>

namespace orvanta {

StackTrace StackTrace::capture(int skipFrames) {
    constexpr int maxFrames = 64;
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    StackTrace trace;
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols) return trace;
    QStringList lines;
    for (int i = skipFrames; i < count; ++i) {
        lines << QStringLiteral("#%1 %2").arg(i - skipFrames).arg(QString::fromLocal8Bit(symbols[i]));
    }
    std::free(symbols);
    trace.text_ = lines.join(QLatin1Char('\n'));
    return trace;
}

}  // namespace orvanta
