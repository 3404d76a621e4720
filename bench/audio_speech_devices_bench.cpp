// Spoken prompts and device switches for orvanta_bench_audio: how long a two-second prompt takes
// before its first sample can play, and what a device switch costs the UI thread on the fake
// backend (where opening a device takes no time) while a playing voice must sound on after it.
#include "audio_speech_devices_bench.h"

#include "core/speech/espeak_synthesizer.h"
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "support/await_task.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace orvanta::bench {
namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void metric(const char* name, double value, const char* unit) { std::printf("metric %s %.4f %s\n", name, value, unit); }

std::shared_ptr<NativeSoLoudClient> fakeClient(std::shared_ptr<mixer::FakeOutputBackend::Control> output) {
    auto client = std::make_shared<NativeSoLoudClient>(
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(std::move(output))));
    orvanta::testing::awaitTask(client->init({}));
    return client;
}

}  // namespace

bool speechTimeToFirstSample(int runs) {
    const QString prompt = QStringLiteral("Chorus in two bars, then the bridge and the last verse");
    auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
    auto client = fakeClient(output);
    EspeakSynthesizer::ensureReady();
    std::vector<double> times;
    double promptSeconds = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const ExportAudioClip clip = EspeakSynthesizer::synthesize(prompt, QStringLiteral("en-US"), std::nullopt);
        const SoLoudSourceHandle source = client->loadClip(clip);
        client->play(source, 1.0);
        times.push_back(millisSince(start));
        promptSeconds = static_cast<double>(clip.frameCount()) / clip.sampleRate();
        client->releaseSource(source);
    }
    metric("speech_prompt_duration", promptSeconds, "s");
    metric("speech_time_to_first_sample_median", median(times), "ms");
    if (promptSeconds < 1.0) {
        std::fprintf(stderr, "speech: the prompt lasts %.2f s, expected about two seconds\n", promptSeconds);
        return false;
    }
    return true;
}

bool deviceSwitchGap(int switches) {
    auto output = std::make_shared<mixer::FakeOutputBackend::Control>();
    auto client = fakeClient(output);
    // A constant level for ten seconds stands in for a backing track: it must sound on after every switch.
    const ExportAudioClip level(std::vector<float>(441000 * 2, 0.25f), 44100, 2);
    client->play(client->loadClip(level), 1.0);
    output->renderBlocks(4);  // past the output latency: the voice sounds
    const auto devices = client->listPlaybackDevices();
    std::vector<double> gaps;
    bool voiceKept = true;
    for (int i = 0; i < switches; ++i) {
        const auto start = Clock::now();
        client->changeDevice(devices[static_cast<std::size_t>(i % 2 == 0 ? 1 : 0)]);
        gaps.push_back(millisSince(start));
        const std::size_t first = output->renderBlocks(2);
        voiceKept = voiceKept && std::abs(output->left(first + 1000) - 0.25f) < 1e-6f;
    }
    metric("device_switch_call_median", median(gaps), "ms");
    metric("device_switch_call_max", *std::max_element(gaps.begin(), gaps.end()), "ms");
    metric("device_switch_lost_voices", voiceKept ? 0 : 1, "count");
    if (!voiceKept) std::fprintf(stderr, "device switch: the playing voice did not survive a switch\n");
    return voiceKept;
}

}  // namespace orvanta::bench
