#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvanta::testing {

// Test audio written at test time with libsndfile, so no binary fixture lives in the tree.
// format: SF_FORMAT_* major | subtype (e.g. SF_FORMAT_FLAC | SF_FORMAT_PCM_16).
void writeSoundFile(const QString& path, int format, int sampleRate, int channels, const std::vector<float>& samples);
QByteArray soundFileBytes(int format, int sampleRate, int channels, const std::vector<float>& samples);

// Half a second of stereo AAC in an MP4 container made by the ffmpeg program (for the formats
// only ffmpeg decodes); false when ffmpeg is missing or cannot encode AAC here.
bool writeAacWithFfmpeg(const QString& path);

// Interleaved sine of the given length; every channel c carries amplitude 0.5 / (c + 1).
std::vector<float> sineSamples(int sampleRate, int channels, long long frames, double frequency = 440.0);

}  // namespace orvanta::testing
