/*
 * liveTarget picks what Play starts from the current branch. Songs and Setlists need an open
 * detail path and the active editor's id. Metronome and Settings always give the metronome's live
 * path. Other branches give nothing. railSelection reports which active editor values to clear
 * when the rail switches branch.
 */
#include "features/shell/live_target.h"

#include "features/shell/route_path.h"
#include "features/shell/route_table.h"

namespace orvanta {

std::optional<LiveTarget> liveTarget(int currentBranch, const QString& location,
                                     const std::optional<QString>& activeSongId,
                                     const std::optional<QString>& activeSetlistId) {
    const auto path = RoutePath::parse(location);
    // A location counts as a detail when it parses and has at least two segments; an unparsable
    // location never counts as one.
    const bool detailOpen = path && path->segments().size() >= 2;
    switch (currentBranch) {
        case songsBranch:
            if (!detailOpen || !activeSongId) return std::nullopt;
            return LiveTarget{LiveTarget::Kind::song, RoutePath::songLive(*activeSongId)};
        case setlistsBranch:
            if (!detailOpen || !activeSetlistId) return std::nullopt;
            return LiveTarget{LiveTarget::Kind::setlist, RoutePath::setlistLive(*activeSetlistId)};
        case metronomeBranch:
        // Settings falls through to the metronome case, so Play stays enabled there.
        case settingsBranch:
            return LiveTarget{LiveTarget::Kind::metronome, RoutePath::metronomeLive()};
        default:
            return std::nullopt;
    }
}

RailSelection railSelection(int currentBranch, int selectedBranch) {
    // A value is cleared only when leaving its own branch; selecting Songs again while on Songs
    // keeps the active song.
    return {currentBranch == songsBranch && selectedBranch != songsBranch,
            currentBranch == setlistsBranch && selectedBranch != setlistsBranch};
}

}  // namespace orvanta
