#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

class Registry;

// What every entry holds: its name (for messages), its build and its optional dispose step.
template <typename BuildFn, typename DisposeFn>
class EntryDefinition {
public:
    using Build = BuildFn;
    using Dispose = DisposeFn;

    EntryDefinition(QString name, Build build, Dispose dispose = {})
        : name_(std::move(name)), build_(std::move(build)), dispose_(std::move(dispose)) {}
    // An entry is known by its address: copies would be other entries.
    EntryDefinition(const EntryDefinition&) = delete;
    EntryDefinition& operator=(const EntryDefinition&) = delete;

    const QString& name() const noexcept { return name_; }
    const Build& build() const noexcept { return build_; }
    const Dispose& dispose() const noexcept { return dispose_; }

private:
    QString name_;
    Build build_;
    Dispose dispose_;
};

// One entry of the registry: a named, lazily built, shared value. Declare each entry as a
// constant beside the class it builds, its identity being its address:
//
//   // audio_mixer_controller.h
//   extern const Provider<AudioMixerController> audioMixerControllerProvider;
//   // audio_mixer_controller.cpp
//   const Provider<AudioMixerController> audioMixerControllerProvider{
//       "audioMixerControllerProvider", [](Registry& registry) {
//           return std::make_shared<AudioMixerController>(registry.get(audioEngineProvider), ...);
//       }};
//
// The build runs on the first read; a dispose step, when given, runs when the registry is torn down.
template <typename T>
class Provider : public EntryDefinition<std::function<std::shared_ptr<T>(Registry&)>, std::function<void(T&)>> {
public:
    using Value = T;
    using EntryDefinition<std::function<std::shared_ptr<T>(Registry&)>, std::function<void(T&)>>::EntryDefinition;
};

// A family of entries, one per key (the details of one song, by id). Each key's value is built on
// its first read and kept like any other entry. K needs operator< and a text form for messages
// (QString, a number, or toString()).
template <typename T, typename K>
class Family
    : public EntryDefinition<std::function<std::shared_ptr<T>(Registry&, const K&)>, std::function<void(T&)>> {
public:
    using Value = T;
    using Key = K;
    using EntryDefinition<std::function<std::shared_ptr<T>(Registry&, const K&)>,
                          std::function<void(T&)>>::EntryDefinition;
};

}  // namespace orvanta
