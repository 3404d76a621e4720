#include "core/decoding/sndfile_reader.h"

#include "core/errors/orvanta_error.h"

#include <sndfile.h>

#include <algorithm>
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

SF_VIRTUAL_IO deviceIo{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 1'000'000;

// Compressed audio seldom expands beyond 16 samples per byte.
constexpr long long kPlausibleSamplesPerByte = 16;

}  // namespace

void SndfileReader::Closer::operator()(sf_private_tag* file) const { sf_close(file); }

SndfileReader::~SndfileReader() = default;

SndfileReader::Opening SndfileReader::open(QIODevice& device, const QString& nameForErrors, long long maxSeconds) {
    SF_INFO info{};
    std::unique_ptr<SndfileReader> reader(new SndfileReader);
    {
        // A failed open leaves its reason in libsndfile's one global error, so opens are
        // serialised across decoding threads; reads on an open file are independent.
        static std::mutex openMutex;
        std::lock_guard lock(openMutex);
        reader->file_.reset(sf_open_virtual(&deviceIo, SFM_READ, &info, &device));
        if (!reader->file_) return {nullptr, QString::fromUtf8(sf_strerror(nullptr))};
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
    sf_command(reader->file_.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    reader->nameForErrors_ = nameForErrors;
    reader->sampleRate_ = info.samplerate;
    reader->channelCount_ = info.channels;
    std::vector<int> map(static_cast<std::size_t>(info.channels));
    if (sf_command(reader->file_.get(), SFC_GET_CHANNEL_MAP_INFO, map.data(),
                   static_cast<int>(map.size() * sizeof(int))) == SF_TRUE)
        reader->channelMap_ = std::move(map);
    reader->maxFrames_ = maxSeconds * info.samplerate;
    const long long plausibleFrames = std::max<qint64>(device.size(), 1) * kPlausibleSamplesPerByte / info.channels;
    reader->expectedFrames_ = std::max<long long>(0, std::min({static_cast<long long>(info.frames), reader->maxFrames_,
                                                               plausibleFrames}));
    return {std::move(reader), {}};
}

long long SndfileReader::read(float* out, long long frames) {
    const sf_count_t got = frames > 0 ? sf_readf_float(file_.get(), out, frames) : 0;
    if (got <= 0) {
        const int error = sf_error(file_.get());
        if (error != SF_ERR_NO_ERROR && framesRead_ == 0)
            throw FormatError(QStringLiteral("Could not decode audio file \"%1\": %2")
                                  .arg(nameForErrors_, QString::fromUtf8(sf_error_number(error))));
        return 0;
    }
    framesRead_ += got;
    if (framesRead_ > maxFrames_)
        throw FormatError(QStringLiteral("Could not decode audio file \"%1\": longer than %2 minutes.")
                              .arg(nameForErrors_)
                              .arg(maxFrames_ / sampleRate_ / 60));
    return got;
}

}  // namespace orvanta
