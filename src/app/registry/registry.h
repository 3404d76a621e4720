#pragma once

#include "app/registry/provider.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

class QThread;

namespace orvanta {

// Replacements of entries, given when a registry is created and never changed afterwards.
// The application replaces only the app variant; tests replace any entry with a fake:
//
//   RegistryOverrides overrides;
//   overrides.set(appVariantProvider, AppVariant::desktop)
//            .use(audioEngineProvider, fakeEngine)                      // this very object
//            .build(appDatabaseProvider, [&](Registry&) { return ...; }); // a build of its own
//   Registry registry(std::move(overrides));
//
// A replaced entry keeps its dispose step.
class RegistryOverrides {
public:
    template <typename T>
    RegistryOverrides& build(const Provider<T>& provider, typename Provider<T>::Build build) {
        providers_[&provider] = std::make_shared<typename Provider<T>::Build>(std::move(build));
        return *this;
    }
    template <typename T, typename S>
        requires std::is_convertible_v<S*, T*>
    RegistryOverrides& use(const Provider<T>& provider, std::shared_ptr<S> instance) {
        std::shared_ptr<T> value = std::move(instance);
        return build(provider, [value](Registry&) { return value; });
    }
    template <typename T>
    RegistryOverrides& set(const Provider<T>& provider, T value) {
        return build(provider, [value](Registry&) { return std::make_shared<T>(value); });
    }
    template <typename T, typename K>
    RegistryOverrides& build(const Family<T, K>& family, typename Family<T, K>::Build build) {
        families_[&family] = std::make_shared<typename Family<T, K>::Build>(std::move(build));
        return *this;
    }

private:
    friend class Registry;
    std::unordered_map<const void*, std::shared_ptr<void>> providers_;
    std::unordered_map<const void*, std::shared_ptr<void>> families_;
};

// The app-state registry: the one place where services, repositories and controllers are made and
// shared. Each entry is built on its first read, from the entries it reads itself, and then the same
// object serves every reader until the registry is torn down, which disposes the entries in the
// reverse order of their builds (so an entry never outlives what it was built from). A build that
// throws leaves nothing behind and its error reaches the reader; an entry that needs itself while it
// is being built raises StateError naming the cycle. Use it on the thread that made it (the UI loop)
// only; a read from elsewhere raises StateError.
class Registry {
public:
    explicit Registry(RegistryOverrides overrides = {});
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The entry's shared value, built now when nothing has read it yet.
    template <typename T>
    std::shared_ptr<T> get(const Provider<T>& provider);
    template <typename T>
    T& read(const Provider<T>& provider) { return *get(provider); }

    template <typename T, typename K>
    std::shared_ptr<T> get(const Family<T, K>& family, const K& key);
    template <typename T, typename K>
    T& read(const Family<T, K>& family, const K& key) { return *get(family, key); }

    // The value when something has built it already, else null; builds nothing.
    template <typename T>
    std::shared_ptr<T> ifBuilt(const Provider<T>& provider) const;

    // Names of the built entries in build order ("songDetailsProvider(42)" for a family's entry).
    QStringList builtNames() const;

private:
    struct Built {
        QString name;
        std::shared_ptr<void> value;
        std::function<void()> dispose;
    };

    // Marks name as being built for the guard's life; raises StateError on a cycle or a wrong thread.
    class BuildGuard {
    public:
        BuildGuard(Registry& registry, const void* id, const QString& name);
        ~BuildGuard();
        BuildGuard(const BuildGuard&) = delete;
        BuildGuard& operator=(const BuildGuard&) = delete;

    private:
        Registry& registry_;
    };

    template <typename T>
    std::size_t store(QString name, std::shared_ptr<T> value, const std::function<void(T&)>& dispose);
    void checkThread() const;
    [[noreturn]] static void throwNullBuild(const QString& name);

    template <typename K>
    static QString keyText(const K& key) {
        if constexpr (std::is_convertible_v<K, QString>) {
            return QString(key);
        } else if constexpr (std::is_arithmetic_v<K>) {
            return QString::number(key);
        } else {
            return key.toString();
        }
    }

    RegistryOverrides overrides_;
    QThread* thread_;
    bool tearingDown_ = false;
    std::vector<Built> built_;
    std::unordered_map<const void*, std::size_t> providerIndex_;
    std::unordered_map<const void*, std::shared_ptr<void>> familyIndex_;  // std::map<K, std::size_t>
    std::vector<std::pair<const void*, QString>> building_;
};

template <typename T>
std::shared_ptr<T> Registry::get(const Provider<T>& provider) {
    checkThread();
    if (const auto found = providerIndex_.find(&provider); found != providerIndex_.end())
        return std::static_pointer_cast<T>(built_[found->second].value);
    BuildGuard guard(*this, &provider, provider.name());
    std::shared_ptr<T> value;
    if (const auto replaced = overrides_.providers_.find(&provider); replaced != overrides_.providers_.end()) {
        value = (*std::static_pointer_cast<typename Provider<T>::Build>(replaced->second))(*this);
    } else {
        value = provider.build()(*this);
    }
    if (!value) throwNullBuild(provider.name());
    providerIndex_[&provider] = store(provider.name(), value, provider.dispose());
    return value;
}

template <typename T, typename K>
std::shared_ptr<T> Registry::get(const Family<T, K>& family, const K& key) {
    checkThread();
    using Index = std::map<K, std::size_t>;
    auto& slot = familyIndex_[&family];
    if (!slot) slot = std::make_shared<Index>();
    auto index = std::static_pointer_cast<Index>(slot);
    if (const auto found = index->find(key); found != index->end())
        return std::static_pointer_cast<T>(built_[found->second].value);
    const QString name = family.name() + QLatin1Char('(') + keyText(key) + QLatin1Char(')');
    // A family's entries are told apart by name in the cycle check.
    BuildGuard guard(*this, nullptr, name);
    std::shared_ptr<T> value;
    if (const auto replaced = overrides_.families_.find(&family); replaced != overrides_.families_.end()) {
        value = (*std::static_pointer_cast<typename Family<T, K>::Build>(replaced->second))(*this, key);
    } else {
        value = family.build()(*this, key);
    }
    if (!value) throwNullBuild(name);
    (*index)[key] = store(name, value, family.dispose());
    return value;
}

template <typename T>
std::shared_ptr<T> Registry::ifBuilt(const Provider<T>& provider) const {
    checkThread();
    const auto found = providerIndex_.find(&provider);
    if (found == providerIndex_.end()) return nullptr;
    return std::static_pointer_cast<T>(built_[found->second].value);
}

template <typename T>
std::size_t Registry::store(QString name, std::shared_ptr<T> value, const std::function<void(T&)>& dispose) {
    Built entry{std::move(name), value, {}};
    if (dispose) entry.dispose = [dispose, raw = value.get()] { dispose(*raw); };
    built_.push_back(std::move(entry));
    return built_.size() - 1;
}

}  // namespace orvanta
