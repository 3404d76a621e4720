#include "core/decoding/sndfile_reader.h"

#include "core/errors/orvanta_error.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace orvanta {
namespace {

QIODevice* deviceOf(void* userData) { return static_cast<QIODevice*>(userData); }

sf_count_t deviceLength(void* userData) { return deviceOf(userData)->size(); }

sf_count_t deviceSeek(sf_count_t offset, int whence, void* userData) {
    QIODevice* device = deviceOf(userData);
    qint64 base = 0;
    if (whence == SEEK_CUR) base = device->pos();
    if (whence == SEEK_END) base = device->size();
    qint64 target = 0;
    if (__builtin_add_overflow(base, static_cast<qint64>(offset), &target) || target < 0) return -1;
    // Seeking past the end is allowed by the contract of lseek; the next read then returns 0.
    if (!device->seek(std::min(target, device->size()))) return -1;
    return target;
}

sf_count_t deviceRead(void* buffer, sf_count_t count, void* userData) {
    if (count <= 0) return 0;
    const qint64 read = deviceOf(userData)->read(static_cast<char*>(buffer), count);
    return read < 0 ? 0 : read;
}

sf_count_t deviceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t deviceTell(void* userData) { return deviceOf(userData)->pos(); }

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 1'000'000;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

SndfileReader::Result SndfileReader::read(QIODevice& device, const QString& nameForErrors, long long maxSeconds,
                                          const CancellationToken& cancellation) {
    SF_VIRTUAL_IO io{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file;
    {
        // A failed open leaves its reason in libsndfile's one global error, so opens are
        // serialised across decoding threads; reads on an open file are independent.
        static std::mutex openMutex;
        std::lock_guard lock(openMutex);
        file.reset(sf_open_virtual(&io, SFM_READ, &info, &device));
        if (!file) return {std::nullopt, QString::fromUtf8(sf_strerror(nullptr))};
    }
    if (info.channels <= 0)
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": invalid channel count.").arg(nameForErrors));
    // Real audio lies well inside this range; outside it a crafted header would make the
    // resampler produce (or spend time on) up to millions of frames per input frame.
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": unsupported sample rate %2 Hz.")
                              .arg(nameForErrors)
                              .arg(info.samplerate));

    // Normalise integer formats to -1..1 and keep float files as they are.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    PcmAudio audio;
    audio.sampleRate = info.samplerate;
    audio.channelCount = info.channels;
    std::vector<int> map(static_cast<std::size_t>(info.channels));
    if (sf_command(file.get(), SFC_GET_CHANNEL_MAP_INFO, map.data(),
                   static_cast<int>(map.size() * sizeof(int))) == SF_TRUE)
        audio.channelMap = std::move(map);

    // The header's frame count is only a hint: a crafted file may claim anything, so the
    // reservation is bounded by what the bytes can plausibly hold (compressed audio seldom
    // expands beyond 16 samples per byte); past it the vector grows as the reads deliver.
    const long long maxFrames = maxSeconds * info.samplerate;
    const long long plausibleSamples = std::max<qint64>(device.size(), 1) * 16;
    if (info.frames > 0)
        audio.samples.reserve(static_cast<std::size_t>(
            std::min(std::min<long long>(info.frames, maxFrames) * info.channels, plausibleSamples)));

    // Reads go straight into the reserved room; once it is used up (or when there was none),
    // through a small block that is appended.
    const auto channels = static_cast<std::size_t>(info.channels);
    const sf_count_t blockFrames = std::max<sf_count_t>(1, (1 << 16) / info.channels);
    std::vector<float> block;
    long long frames = 0;
    for (;;) {
        cancellation.throwIfCancelled();
        const std::size_t filled = audio.samples.size();
        const auto spareFrames = static_cast<sf_count_t>((audio.samples.capacity() - filled) / channels);
        sf_count_t got = 0;
        if (spareFrames > 0) {
            const sf_count_t want = std::min(spareFrames, blockFrames);
            audio.samples.resize(filled + static_cast<std::size_t>(want) * channels);
            got = sf_readf_float(file.get(), audio.samples.data() + filled, want);
            audio.samples.resize(filled + static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * channels);
        } else {
            block.resize(static_cast<std::size_t>(blockFrames) * channels);
            got = sf_readf_float(file.get(), block.data(), blockFrames);
            if (got > 0) audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + got * info.channels);
        }
        if (got <= 0) break;
        frames += got;
        if (frames > maxFrames)
            throw FormatError(QStringLiteral("Could not decode audio file \"%1\": longer than %2 minutes.")
                                  .arg(nameForErrors)
                                  .arg(maxSeconds / 60));
    }
    const int error = sf_error(file.get());
    if (error != SF_ERR_NO_ERROR && audio.samples.empty())
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": %2")
                              .arg(nameForErrors, QString::fromUtf8(sf_error_number(error))));
    return {std::move(audio), {}};
}

}  // namespace orvanta
