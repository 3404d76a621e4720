#pragma once

#include <QString>

#include <map>
#include <memory>

namespace orvanta {

// Watches by id, shared by their holders: holders of one id get one watch, and its stream ends when
// the last of them lets go; the next holder gets a new watch.
template <typename Watch>
class SharedWatches {
public:
    template <typename Make>
    std::shared_ptr<Watch> get(const QString& id, Make&& make) {
        if (auto existing = watches_[id].lock()) return existing;
        std::shared_ptr<Watch> created = make();
        watches_[id] = created;
        return created;
    }

    // How many ids are watched now.
    std::size_t count() {
        std::erase_if(watches_, [](const auto& entry) { return entry.second.expired(); });
        return watches_.size();
    }

private:
    std::map<QString, std::weak_ptr<Watch>> watches_;
};

}  // namespace orvanta
