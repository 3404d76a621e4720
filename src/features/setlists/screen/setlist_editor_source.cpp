/*
 * Keeps the editor's setlist in step with a shared SetlistDetailsWatch for the current id,
 * replacing the watch whenever attach or the id changes it. Each delivery copies the items into
 * the row model, emits changed and, when a setlist exists, queues its publication as the active
 * editor setlist. Getters read the watch directly; with no watch, setlist is empty and status is
 * Loading. The registry comes from attach or, in QML, from the engine at componentComplete.
 */
#include "features/setlists/screen/setlist_editor_source.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/live_view_context_notifier.h"
#include "features/setlists/setlist_details_provider.h"
#include "features/setlists/setlists_screen_controller.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvanta {

namespace {
// setlist() returns a reference, so the no-watch case needs a long-lived empty optional to point
// at.
const std::optional<Setlist> noSetlist;
}

SetlistEditorSource::SetlistEditorSource(QObject* parent) : QObject(parent) {}

SetlistEditorSource::~SetlistEditorSource() = default;

void SetlistEditorSource::attach(Registry& registry) {
    registry_ = &registry;
    rewatch();
}

void SetlistEditorSource::componentComplete() {
    // An earlier attach wins; the engine's registry is used only when none was set.
    if (registry_) return;
    if (Registry* registry = App::registryFor(qmlEngine(this))) attach(*registry);
}

void SetlistEditorSource::setSetlistId(const QString& id) {
    if (id == setlistId_) return;
    setlistId_ = id;
    emit setlistIdChanged();
    rewatch();
}

void SetlistEditorSource::rewatch() {
    // The watch may be shared with other holders and outlive this source, so its signals to this
    // object are cut before it is dropped.
    if (watch_) QObject::disconnect(watch_.get(), nullptr, this, nullptr);
    watch_.reset();
    if (registry_ && !setlistId_.isEmpty()) {
        watch_ = registry_->read(setlistDetailsProvider).watch(setlistId_);
        connect(watch_.get(), &SetlistDetailsWatch::changed, this, &SetlistEditorSource::delivered);
    }
    // Runs even without a new watch, so clearing the id empties the rows and still emits changed.
    delivered();
}

void SetlistEditorSource::delivered() {
    const auto& current = setlist();
    items_.setItems(current ? current->items : std::vector<SetlistItem>{});
    emit changed();
    // When no setlist is present, the active editor setlist is left as it was.
    if (current) publishActiveSetlist();
}

void SetlistEditorSource::publishActiveSetlist() {
    if (!registry_) return;
    // Published after this build, and always the latest stored version.
    QPointer<SetlistEditorSource> self(this);
    // Queued, so it runs after the current event. The lambda re-reads setlist() at that time, and
    // the QPointer stops it if the source was destroyed.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->registry_ || !self->setlist()) return;
            self->registry_->read(activeEditorSetlistProvider).set(self->setlist());
        },
        Qt::QueuedConnection);
}

const std::optional<Setlist>& SetlistEditorSource::setlist() const { return watch_ ? watch_->setlist() : noSetlist; }

SetlistEditorSource::Status SetlistEditorSource::status() const {
    // The watch reports loaded only after its first value or error.
    if (!watch_ || !watch_->loaded()) return Status::Loading;
    // An error that follows a good delivery wins over the setlist kept from that delivery.
    if (!watch_->errorText().isEmpty()) return Status::Error;
    return watch_->setlist() ? Status::Ready : Status::NotFound;
}

QString SetlistEditorSource::errorText() const {
    // watch_ is dereferenced only under Error, which status() returns only when a watch exists.
    return status() == Status::Error ? QStringLiteral("Error: ") + watch_->errorText() : QString();
}

QString SetlistEditorSource::title() const { return setlist() ? setlist()->title : QString(); }

QVariant SetlistEditorSource::step(const QString& itemId, const QString& stepId) const {
    // Searches items, then their steps, linearly; no match on either id gives an invalid QVariant.
    if (!setlist()) return {};
    for (const auto& item : setlist()->items) {
        if (item.id != itemId) continue;
        for (const auto& step : item.transitionSteps)
            if (step.id == stepId) return QVariant::fromValue(step);
    }
    return {};
}

bool SetlistEditorSource::setLiveContext() {
    if (!registry_ || !setlist()) return false;
    registry_->read(liveViewContextProvider).setState(SetlistViewContext{*setlist()});
    return true;
}

}  // namespace orvanta
