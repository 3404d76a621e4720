#pragma once

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

struct sf_private_tag;

namespace orvanta {

// Reads an audio stream with libsndfile through its virtual I/O, block by block, so file paths
// in any encoding and in-memory bytes take the same road. The format is recognised by content.
// Samples come as interleaved 32-bit float, integer formats normalised to -1..1.
class SndfileReader {
public:
    struct Opening {
        std::unique_ptr<SndfileReader> reader;  // absent when libsndfile could not open the stream
        QString error;                          // libsndfile's reason when absent
    };

    // device: open for reading, seekable, and alive as long as the reader. maxSeconds bounds the
    // decoded length: reading past it throws a FormatError naming nameForErrors, as do a channel
    // count or sample rate no real file has.
    static Opening open(QIODevice& device, const QString& nameForErrors, long long maxSeconds);
    ~SndfileReader();
    SndfileReader(const SndfileReader&) = delete;
    SndfileReader& operator=(const SndfileReader&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channelCount_; }
    // Speaker position of each channel (libsndfile's SF_CHANNEL_MAP_* values), empty when unknown.
    const std::vector<int>& channelMap() const { return channelMap_; }
    // The header's frame count where the bytes can plausibly hold it, for reserving room: a
    // crafted file may claim anything. 0 when unknown.
    long long expectedFrames() const { return expectedFrames_; }

    // Reads up to `frames` frames into `out` (room for frames × channelCount samples); returns the
    // frames read, 0 at the end of the stream.
    long long read(float* out, long long frames);

private:
    struct Closer {
        void operator()(sf_private_tag* file) const;
    };
    SndfileReader() = default;

    std::unique_ptr<sf_private_tag, Closer> file_;
    QString nameForErrors_;
    int sampleRate_ = 0;
    int channelCount_ = 0;
    std::vector<int> channelMap_;
    long long expectedFrames_ = 0;
    long long maxFrames_ = 0;
    long long framesRead_ = 0;
};

}  // namespace orvanta
