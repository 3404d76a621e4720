/*
 * Exposes one Router to QML: it owns the router, forwards navigation calls to it, and turns route
 * matches, destinations and Play targets into QVariant maps and lists. Every router change reaches
 * onRouterChanged through the listener that install sets. onRouterChanged bumps the revision,
 * makes popAllowed true again once the location is not live, and emits changed so every bound
 * property re-reads. The router publishes its first location from its constructor, before install
 * has set a listener, so reset calls onRouterChanged itself.
 */
#include "features/shell/navigation.h"

#include "features/shell/live_target.h"

namespace orvanta {

namespace {

// An invalid or null QVariant, which is what QML passes for undefined or null, becomes no id; any
// other value is converted to a string.
std::optional<QString> optionalId(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

// A page without an id gets an invalid QVariant, which QML reads as undefined.
QVariantMap pageMap(const RoutePage& page) {
    return {{QStringLiteral("key"), page.key},
            {QStringLiteral("path"), page.path},
            {QStringLiteral("screen"), routeScreenName(page.screen)},
            {QStringLiteral("id"), page.id ? QVariant(*page.id) : QVariant()},
            {QStringLiteral("standalone"), page.standalone},
            {QStringLiteral("transition"), routeTransitionName(page.transition)}};
}

}  // namespace

Navigation::Navigation(QObject* parent) : QObject(parent) {
    install(std::make_unique<Router>(AppVariant::desktop));
}

void Navigation::reset(bool mobile, const QString& initialLocation) {
    // The new router has already moved to initialLocation without a listener, so onRouterChanged
    // is called here to raise the revision and emit changed.
    install(std::make_unique<Router>(mobile ? AppVariant::mobile : AppVariant::desktop, initialLocation));
    onRouterChanged();
}

void Navigation::install(std::unique_ptr<Router> router) {
    router_ = std::move(router);
    // Both callbacks capture this; router_ owns the router, so the router cannot outlive this
    // object.
    router_->setListener([this] { onRouterChanged(); });
    router_->setPopGuard([this] { return popAllowed_; });
}

void Navigation::onRouterChanged() {
    ++revision_;
    // When the location is not live, popAllowed_ is reset to true, so a refusal set by the live
    // screen cannot block pops elsewhere. popAllowedChanged is emitted before changed.
    if (!router_->state().isLive() && !popAllowed_) {
        popAllowed_ = true;
        emit popAllowedChanged();
    }
    emit changed();
}

void Navigation::setPopAllowed(bool allowed) {
    if (allowed == popAllowed_) return;
    popAllowed_ = allowed;
    // The router drops its guard when the live screen is left; the live screen sets it anew.
    router_->setPopGuard([this] { return popAllowed_; });
    emit popAllowedChanged();
}

QVariantList Navigation::destinations() const {
    QVariantList list;
    for (const auto& d : appNavigationDestinations()) {
        list.append(QVariantMap{{QStringLiteral("path"), d.path},
                                {QStringLiteral("icon"), d.icon},
                                {QStringLiteral("label"), d.label}});
    }
    return list;
}

bool Navigation::go(const QString& path) { return router_->go(path); }
bool Navigation::goBranch(int branch) { return router_->goBranch(branch); }
bool Navigation::pop() { return router_->pop(); }

QVariantList Navigation::branchPages(int branch) const {
    QVariantList pages;
    if (const auto match = router_->branchMatch(branch)) {
        for (const RoutePage& page : match->pages) pages.append(pageMap(page));
    }
    return pages;
}

QVariant Navigation::liveTarget(const QVariant& activeSongId, const QVariant& activeSetlistId) const {
    const auto target = orvanta::liveTarget(currentBranch(), location(), optionalId(activeSongId),
                                            optionalId(activeSetlistId));
    // QVariant::fromValue(nullptr) reaches QML as null, not undefined.
    if (!target) return QVariant::fromValue(nullptr);
    // The array is indexed by the integer value of target->kind, so its order follows that
    // enumeration's order.
    static const char* kinds[] = {"song", "setlist", "metronome"};
    return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[static_cast<int>(target->kind)])},
                       {QStringLiteral("path"), target->path}};
}

QVariantMap Navigation::railSelection(int selectedBranch) const {
    const RailSelection s = orvanta::railSelection(currentBranch(), selectedBranch);
    return {{QStringLiteral("clearActiveSong"), s.clearActiveSong},
            {QStringLiteral("clearActiveSetlist"), s.clearActiveSetlist}};
}

}  // namespace orvanta
