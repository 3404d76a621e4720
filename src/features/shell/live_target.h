#pragma once

#include <QString>

#include <optional>

namespace orvanta {

// What the desktop rail's Play button starts from the current tab.
struct LiveTarget {
    enum class Kind { song, setlist, metronome };
    Kind kind = Kind::metronome;
    QString path;
    friend bool operator==(const LiveTarget&, const LiveTarget&) = default;
};

// The live path of the current tab, or nothing (Play disabled). On Songs and Setlists a detail
// path must be open and its editor must have published its item; the id comes from that item,
// not from the path.
std::optional<LiveTarget> liveTarget(int currentBranch, const QString& location,
                                     const std::optional<QString>& activeSongId,
                                     const std::optional<QString>& activeSetlistId);

// Which active editor values a rail selection clears before it switches branch.
struct RailSelection {
    bool clearActiveSong = false;
    bool clearActiveSetlist = false;
};
RailSelection railSelection(int currentBranch, int selectedBranch);

}  // namespace orvanta
