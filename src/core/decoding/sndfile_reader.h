#pragma once

#include "core/async/cancellation_token.h"
#include "core/decoding/pcm_audio.h"

#include <QIODevice>
#include <QString>

#include <optional>

namespace orvanta {

// Reads a whole audio stream with libsndfile through its virtual I/O, so file paths in any
// encoding and in-memory bytes take the same road. The format is recognised by content.
class SndfileReader {
public:
    struct Result {
        std::optional<PcmAudio> audio;  // absent when libsndfile could not open the stream
        QString error;                  // libsndfile's reason when absent
    };

    // device: open for reading and seekable. maxSeconds bounds the decoded length:
    // longer content throws a FormatError naming nameForErrors. A cancelled token stops the
    // read between blocks with CancelledError.
    static Result read(QIODevice& device, const QString& nameForErrors, long long maxSeconds,
                       const CancellationToken& cancellation = {});
};

}  // namespace orvanta
