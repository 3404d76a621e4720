// Synthesises the six click kits (four samples each) into 16-bit mono WAV files:
//   generate_click_kits [output folder, default assets/audio/click_kits]
// writes <folder>/<kit>/<kit>_{accent_high,accent_low,normal,subdivision}.wav.
// Deterministic: the same program writes the same bytes, so the committed assets can be
// checked against it.

#include "core/audio/click_sound_set_assets.h"
#include "core/audio/wave_file_encoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using orvanta::ClickSoundSet;
using orvanta::ClickSoundVariant;

constexpr double kRate = 44100.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;

// A fixed-seed generator, so noise is the same on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

Signal silence(double seconds) { return Signal(static_cast<std::size_t>(seconds * kRate), 0.0); }

double decay(int i, double seconds) { return std::exp(-static_cast<double>(i) / (seconds * kRate)); }

// A sine whose pitch glides exponentially from `from` to `to` over `glide` seconds.
void addSweep(Signal& s, double from, double to, double glide, double amplitude, double decaySeconds) {
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = std::min(1.0, i / (glide * kRate));
        const double hz = from * std::pow(to / from, t);
        phase += kTwoPi * hz / kRate;
        s[static_cast<std::size_t>(i)] += amplitude * std::sin(phase) * decay(i, decaySeconds);
    }
}

void addTone(Signal& s, double hz, double amplitude, double decaySeconds) {
    addSweep(s, hz, hz, 1.0, amplitude, decaySeconds);
}

// Noise through a one-pole filter: highPass true keeps the hiss, false the thump.
void addNoise(Signal& s, std::uint32_t seed, double amplitude, double decaySeconds, double cutoffHz, bool highPass) {
    Noise noise(seed);
    const double a = std::exp(-kTwoPi * cutoffHz / kRate);
    double low = 0.0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double x = noise.next();
        low = (1.0 - a) * x + a * low;
        const double y = highPass ? x - low : low;
        s[static_cast<std::size_t>(i)] += amplitude * y * decay(i, decaySeconds);
    }
}

void saturate(Signal& s, double drive) {
    for (double& x : s) x = std::tanh(drive * x) / std::tanh(drive);
}

// Scales to the peak, fades the last 2 ms to zero and makes the first sample start at 0.
std::vector<float> finish(Signal s, double peak) {
    double highest = 0.0;
    for (const double x : s) highest = std::max(highest, std::fabs(x));
    const double gain = highest > 0.0 ? peak / highest : 0.0;
    const auto fade = static_cast<std::size_t>(0.002 * kRate);
    std::vector<float> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        double envelope = 1.0;
        if (i + fade > s.size()) envelope = static_cast<double>(s.size() - i) / static_cast<double>(fade);
        if (i < 8) envelope *= static_cast<double>(i) / 8.0;
        out[i] = static_cast<float>(s[i] * gain * envelope);
    }
    return out;
}

// The pitch and level of each variant relative to the kit's normal click.
struct VariantShape {
    double pitch;
    double peak;
    double length;
};

VariantShape shapeOf(ClickSoundVariant variant) {
    switch (variant) {
    case ClickSoundVariant::accentHigh: return {1.5, 0.85, 1.0};
    case ClickSoundVariant::accentLow: return {0.75, 0.65, 1.0};
    case ClickSoundVariant::normal: return {1.0, 0.65, 1.0};
    case ClickSoundVariant::subdivision: return {1.25, 0.4, 0.6};
    }
    return {1.0, 0.65, 1.0};
}

std::vector<float> tock(ClickSoundVariant variant) {  // woodblock: two inharmonic damped modes
    const auto v = shapeOf(variant);
    Signal s = silence(0.08 * v.length);
    addTone(s, 1100.0 * v.pitch, 1.0, 0.012);
    addTone(s, 1100.0 * v.pitch * 2.71, 0.35, 0.006);
    addNoise(s, 11, 0.25, 0.002, 3000.0, true);
    return finish(s, v.peak);
}

std::vector<float> blip(ClickSoundVariant variant) {  // a clean sine blip with a soft start
    const auto v = shapeOf(variant);
    Signal s = silence(0.05 * v.length);
    addTone(s, 1320.0 * v.pitch, 1.0, 0.015);
    for (std::size_t i = 0; i < s.size() && i < 44; ++i) s[i] *= static_cast<double>(i) / 44.0;
    return finish(s, v.peak);
}

std::vector<float> drumKit(ClickSoundVariant variant) {  // kick, snare, tom and closed hi-hat
    Signal s;
    switch (variant) {
    case ClickSoundVariant::accentHigh:  // kick
        s = silence(0.15);
        addSweep(s, 160.0, 48.0, 0.05, 1.0, 0.06);
        addNoise(s, 21, 0.3, 0.003, 2000.0, true);
        return finish(s, 0.85);
    case ClickSoundVariant::normal:  // snare
        s = silence(0.12);
        addTone(s, 190.0, 0.6, 0.03);
        addNoise(s, 22, 0.9, 0.04, 1500.0, true);
        return finish(s, 0.65);
    case ClickSoundVariant::accentLow:  // floor tom
        s = silence(0.15);
        addSweep(s, 130.0, 85.0, 0.08, 1.0, 0.07);
        addNoise(s, 23, 0.15, 0.004, 1200.0, true);
        return finish(s, 0.65);
    case ClickSoundVariant::subdivision:  // closed hi-hat
        s = silence(0.04);
        addNoise(s, 24, 1.0, 0.008, 7000.0, true);
        return finish(s, 0.4);
    }
    return {};
}

std::vector<float> hype(ClickSoundVariant variant) {  // electronic: a falling chirp over a clap
    const auto v = shapeOf(variant);
    Signal s = silence(0.09 * v.length);
    addSweep(s, 2400.0 * v.pitch, 700.0 * v.pitch, 0.03, 1.0, 0.02);
    addNoise(s, 31, 0.5, 0.01, 900.0, true);
    saturate(s, 2.5);
    return finish(s, v.peak);
}

std::vector<float> metalKit(ClickSoundVariant variant) {  // bell-like inharmonic partials
    const auto v = shapeOf(variant);
    Signal s = silence(0.12 * v.length);
    const double base = 620.0 * v.pitch;
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double levels[] = {1.0, 0.6, 0.35, 0.2};
    for (int k = 0; k < 4; ++k) addTone(s, base * ratios[k], levels[k], 0.04 / (1.0 + k * 0.6));
    addNoise(s, 41, 0.2, 0.002, 5000.0, true);
    return finish(s, v.peak);
}

std::vector<float> mightyKit(ClickSoundVariant variant) {  // a saturated low boom with a bright attack
    const auto v = shapeOf(variant);
    Signal s = silence(0.13 * v.length);
    addSweep(s, 300.0 * v.pitch, 110.0 * v.pitch, 0.04, 1.0, 0.05);
    addTone(s, 3200.0 * v.pitch, 0.4, 0.004);
    addNoise(s, 51, 0.3, 0.006, 400.0, false);
    saturate(s, 3.0);
    return finish(s, v.peak);
}

std::vector<float> synthesize(ClickSoundSet set, ClickSoundVariant variant) {
    switch (set) {
    case ClickSoundSet::tock: return tock(variant);
    case ClickSoundSet::blip: return blip(variant);
    case ClickSoundSet::drumKit: return drumKit(variant);
    case ClickSoundSet::hype: return hype(variant);
    case ClickSoundSet::metalKit: return metalKit(variant);
    case ClickSoundSet::mightyKit: return mightyKit(variant);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/audio/click_kits");
    constexpr ClickSoundSet sets[] = {ClickSoundSet::tock,  ClickSoundSet::blip,     ClickSoundSet::drumKit,
                                      ClickSoundSet::hype,  ClickSoundSet::metalKit, ClickSoundSet::mightyKit};
    constexpr ClickSoundVariant variants[] = {ClickSoundVariant::accentHigh, ClickSoundVariant::accentLow,
                                              ClickSoundVariant::normal, ClickSoundVariant::subdivision};
    for (const ClickSoundSet set : sets) {
        const auto assets = orvanta::ClickSoundSetAssets::forSoundSet(set);
        for (const ClickSoundVariant variant : variants) {
            // The asset path's last two parts: "<kit>/<kit>_<variant>.wav".
            const QString relative = assets.pathFor(variant).section('/', -2);
            const QString path = QDir(root).filePath(relative);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            const QByteArray bytes = orvanta::WaveFileEncoder::encode(1, synthesize(set, variant));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
