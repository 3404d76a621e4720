// Fuzz entry for everything that reads untrusted audio bytes: the WAV decoder, the duration
// reader (each of its four formats) and the libsndfile path of the audio file decoder. Any
// input must end in a result or one of our errors; a crash, hang or sanitizer report is a bug.
#include "core/decoding/audio_duration_reader.h"
#include "core/decoding/audio_file_decoder.h"
#include "core/decoding/wave_file_decoder.h"
#include "core/errors/orvanta_error.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanta;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const ExportAudioClip clip = WaveFileDecoder().decode(bytes);
        if (clip.channelCount() <= 0 || clip.sampleCount() % static_cast<std::size_t>(clip.channelCount()) != 0) __builtin_trap();
    } catch (const ArgumentError&) {
    }
    for (const char* name : {"fuzz.wav", "fuzz.mp3", "fuzz.ogg", "fuzz.flac"}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const auto reading = AudioDurationReader().measureDevice(buffer, QString::fromLatin1(name));
        if (reading.duration && reading.duration->count() < 0) __builtin_trap();
    }
    // Without ffmpeg: a fuzzer must not start processes.
    try {
        const ExportAudioClip clip = AudioFileDecoder(QString()).decodeBytes(bytes, QStringLiteral("fuzz"));
        if (clip.sampleRate() != AudioFileDecoder::kSampleRate || clip.channelCount() < 1 || clip.channelCount() > 2)
            __builtin_trap();
    } catch (const OrvantaError&) {
    }
    return 0;
}
