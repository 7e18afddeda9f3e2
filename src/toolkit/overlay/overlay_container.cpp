/*
 * Places the views of one container over its host. OverlayQueue decides which requests are on
 * screen, and this code turns its shown and dismissed callbacks into widgets. A view waits in its
 * Entry as a unique_ptr until onShown gives it to the host as a child; from then on the Entry
 * keeps only a QPointer. Each change to the views on screen, and each host resize, reruns
 * layoutViews, which stacks every visible view with layoutStack and moves each from its current or
 * outside frame to its new one. One event filter on the host and on the views handles resizes and
 * dismiss-on-tap.
 */
#include "toolkit/overlay/overlay_container.h"

#include "toolkit/overlay/stack_layout.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <algorithm>
#include <cassert>

namespace hb::overlay {
namespace {

// Animation::platformDefault: a short ease in and out.
constexpr int animationMilliseconds = 350;

// Only the count, the delay and the auto-dismissal go to the queue; the other configuration
// answers are read here as they are needed.
OverlayQueue::Settings queueSettings(const ContainerConfiguration &configuration)
{
    return {configuration.maximumNumberOfViewsInMultipleMode(), configuration.delayForShowingNext(),
            configuration.autoDismiss()};
}

// Every move and fade shares this duration and InOutQuad curve; an Animation value only chooses
// between this and no motion.
QPropertyAnimation *propertyAnimation(QObject *target, const QByteArray &property, const QVariant &from,
                                      const QVariant &to)
{
    auto *step = new QPropertyAnimation(target, property);
    step->setDuration(animationMilliseconds);
    step->setEasingCurve(QEasingCurve::InOutQuad);
    step->setStartValue(from);
    step->setEndValue(to);
    return step;
}

// An opacity effect already on the view is reused, so a fade-out goes on from the opacity an
// interrupted fade-in reached.
QGraphicsOpacityEffect *opacityEffect(QWidget &view)
{
    if (auto *existing = qobject_cast<QGraphicsOpacityEffect *>(view.graphicsEffect())) {
        return existing;
    }
    auto *effect = new QGraphicsOpacityEffect(&view);
    view.setGraphicsEffect(effect);
    return effect;
}

}  // namespace

OverlayContainer::OverlayContainer(QWidget *host, QString name,
                                   std::shared_ptr<const ContainerConfiguration> configuration, Scheduler &scheduler)
    : QObject(host), m_host(host), m_name(std::move(name)), m_configuration(std::move(configuration)),
      m_queue(queueSettings(*m_configuration), scheduler,
              {[this](OverlayQueue::Id id) { onShown(id); }, [this](OverlayQueue::Id id) { onDismissed(id); }})
{
    assert(m_host != nullptr && "a container is attached to a view");
    // Filtering the host delivers its resizes for relayout.
    m_host->installEventFilter(this);
}

OverlayContainer::~OverlayContainer() = default;

void OverlayContainer::show(std::unique_ptr<OverlayView> view, Animation animation)
{
    assert(view && "showing no view");
    // Ids start at 1 and only grow, so 0 never names an entry; layoutViews(0) relies on that to
    // mean that no view is appearing.
    const OverlayQueue::Id id = m_nextId++;
    Entry &entry = m_entries[id];
    entry.settings = view->overlaySettings();
    // The view's own animation wins over the one passed in.
    entry.animation = entry.settings.animation.value_or(animation);
    entry.waiting = std::move(view);
    // The entry must exist before request(), which may call onShown before it returns.
    m_queue.request(id, entry.settings.autoDismiss);
}

std::vector<OverlayView *> OverlayContainer::viewsOnScreen() const
{
    std::vector<OverlayView *> views;
    for (const OverlayQueue::Id id : m_queue.onScreen()) {
        // Ids come from the queue, so a dismissed view still fading out is not listed; a view
        // deleted elsewhere appears as null.
        views.push_back(m_entries.at(id).view.data());
    }
    return views;
}

std::size_t OverlayContainer::waitingCount() const { return m_queue.waiting().size(); }

QRect OverlayContainer::targetGeometry(const OverlayView *view) const
{
    // A view that is unknown or already dismissed gives an empty QRect.
    for (const auto &[id, entry] : m_entries) {
        if (entry.view == view) {
            return entry.target;
        }
    }
    return {};
}

void OverlayContainer::dismiss(OverlayView *view)
{
    // A view that is not found, including one already dismissed, is ignored.
    for (const auto &[id, entry] : m_entries) {
        if (entry.view == view) {
            m_queue.dismiss(id);
            return;
        }
    }
}

Transition OverlayContainer::transitionOf(const Entry &entry) const
{
    return entry.settings.transition.value_or(m_configuration->transition());
}

// A view is as wide as it asks to be, up to its maximum, and never wider than the space the
// insets leave: a narrow host shrinks it.
QSize OverlayContainer::fittedSize(const OverlayView &view) const
{
    const QMargins insets = m_configuration->insets();
    const int available = std::max(0, m_host->width() - insets.left() - insets.right());
    const QSize hint = view.sizeHint();
    // A set maximum width is the preferred width, else the hint's. E.g. host 400 with insets 16
    // and 16 leaves 368; maximum 500 and minimum 200 give clamp(500, 200, 368) = 368.
    int width = view.maximumWidth() < QWIDGETSIZE_MAX ? view.maximumWidth() : hint.width();
    width = std::clamp(width, view.minimumWidth(), std::max(view.minimumWidth(), available));
    // The clamp lets a minimum wider than the space through; this cuts it to the space, e.g.
    // minimum 300 in 250 gives 250.
    width = std::min(width, available);
    // The height follows the final width when the view supports heightForWidth.
    const int height = view.hasHeightForWidth() ? view.heightForWidth(width) : hint.height();
    return {width, std::max(height, view.minimumHeight())};
}

QRect OverlayContainer::outsideFrame(const QRect &target, const Transition &transition) const
{
    QRect frame = target;
    // Without moveFromBottom the outside frame is the target itself, so a fade-only transition
    // does not move.
    if (transition.moveFromBottom) {
        // Same x and size, but with its top at the host's height, just below the visible area.
        frame.moveTop(m_host->height());
    }
    return frame;
}

void OverlayContainer::onShown(OverlayQueue::Id id)
{
    Entry &entry = m_entries.at(id);
    // Taken before release(), so the QPointer tracks the widget that the host will own.
    entry.view = entry.waiting.get();
    OverlayView *view = entry.waiting.release();
    // From here Qt's object tree owns the view, and the unique_ptr no longer deletes it.
    view->setParent(m_host);
    // Delivers the view's mouse releases for dismiss-on-tap.
    view->installEventFilter(this);
    // Passing this id makes it start from its outside frame; this runs before show(), so the first
    // frame is already placed.
    layoutViews(id);
    view->show();
    // The newest view goes above the earlier ones and the host's content.
    view->raise();
}

void OverlayContainer::onDismissed(OverlayQueue::Id id)
{
    // The entry may already be gone; then there is nothing to do.
    const auto found = m_entries.find(id);
    if (found == m_entries.end()) {
        return;
    }
    // Erased before relayout, so the remaining views close the gap it leaves.
    Entry entry = std::move(found->second);
    m_entries.erase(found);
    layoutViews(0);
    OverlayView *view = entry.view.data();
    // The widget may have been deleted already, leaving only the bookkeeping.
    if (view == nullptr) {
        return;
    }
    view->removeEventFilter(this);
    // On its way out it can no longer be tapped; a click meant for the host goes to the host.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const Transition transition = transitionOf(entry);
    // With no animation, or a transition that neither fades nor moves, it is deleted at once.
    if (entry.animation == Animation::none || transition == Transition::none()) {
        view->deleteLater();
        return;
    }
    // The view leaves the way it came, and is deleted when it is out of sight.
    if (entry.motion) {
        // Groups run with DeleteWhenStopped, so stopping also deletes the running move.
        entry.motion->stop();
    }
    // Parented to the view, so the group goes with it.
    auto *group = new QParallelAnimationGroup(view);
    // Leaves from where it is now, which may be mid-slide.
    group->addAnimation(propertyAnimation(view, "geometry", view->geometry(), outsideFrame(entry.target, transition)));
    if (transition.fade) {
        auto *effect = opacityEffect(*view);
        group->addAnimation(propertyAnimation(effect, "opacity", effect->opacity(), 0.0));
    }
    connect(group, &QAbstractAnimation::finished, view, &QObject::deleteLater);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void OverlayContainer::layoutViews(OverlayQueue::Id appearing)
{
    // All frames are rebuilt in queue order; then each view either jumps to its frame or is
    // animated there.
    std::vector<StackItem> items;
    const std::vector<OverlayQueue::Id> &shown = m_queue.onScreen();
    for (const OverlayQueue::Id id : shown) {
        const Entry &entry = m_entries.at(id);
        const Alignment alignment =
            entry.settings.alignment.value_or(m_configuration->alignment().value_or(Alignment::center));
        // A deleted view still gets a slot, so frames keep the same indices as shown.
        items.push_back({entry.view ? fittedSize(*entry.view) : QSize(), alignment});
    }
    const std::vector<QRect> frames =
        layoutStack(m_host->size(), static_cast<int>(m_configuration->spacing()), m_configuration->insets(), items);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        Entry &entry = m_entries.at(shown[index]);
        OverlayView *view = entry.view.data();
        if (view == nullptr) {
            continue;
        }
        const bool isAppearing = shown[index] == appearing;
        const Transition transition = transitionOf(entry);
        // An appearing view starts outside; the others start where they are now, possibly
        // mid-animation.
        const QRect from = isAppearing ? outsideFrame(frames[index], transition) : view->geometry();
        entry.target = frames[index];
        if (entry.motion) {
            entry.motion->stop();
        }
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
        // A view left partly transparent by an interrupted fade-in also fades, e.g. from 0.6 on to
        // 1.
        const bool fadingIn = (isAppearing && transition.fade) || (effect != nullptr && effect->opacity() < 1.0);
        // With no animation, or no move and no fade, it snaps into place fully opaque and takes
        // clicks again.
        if (entry.animation == Animation::none || (from == entry.target && !fadingIn)) {
            view->setGeometry(entry.target);
            if (effect != nullptr) {
                effect->setOpacity(1.0);
            }
            view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            continue;
        }
        auto *group = new QParallelAnimationGroup(view);
        group->addAnimation(propertyAnimation(view, "geometry", from, entry.target));
        if (fadingIn) {
            effect = opacityEffect(*view);
            group->addAnimation(propertyAnimation(effect, "opacity", isAppearing ? 0.0 : effect->opacity(), 1.0));
            // The start opacity is set now, so the view does not flash opaque before the first
            // frame.
            effect->setOpacity(isAppearing ? 0.0 : effect->opacity());
        }
        // While it moves, clicks pass through it to the host: a view sliding in over a button
        // must not take a quick second click meant for that button. It takes taps once in place.
        view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        connect(group, &QAbstractAnimation::finished, view,
                [view] { view->setAttribute(Qt::WA_TransparentForMouseEvents, false); });
        // Put at its start frame before the group runs, for the same reason.
        view->setGeometry(from);
        // Kept so that the next relayout or dismissal can stop this move.
        entry.motion = group;
        group->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

bool OverlayContainer::eventFilter(QObject *watched, QEvent *event)
{
    // Returns false so the host still handles its own resize.
    if (watched == m_host && event->type() == QEvent::Resize) {
        layoutViews(0);
        return false;
    }
    // A tap counts only for a left-button release inside the view's own rect, so a press dragged
    // off the view does nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *view = dynamic_cast<OverlayView *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (view != nullptr && mouse->button() == Qt::LeftButton &&
            view->rect().contains(mouse->position().toPoint())) {
            for (const auto &[id, entry] : m_entries) {
                if (entry.view == view) {
                    // The view's setting, else the container's; a dismissing tap consumes the
                    // release.
                    if (entry.settings.dismissOnTap.value_or(m_configuration->dismissOnTap())) {
                        m_queue.dismiss(id);
                        return true;
                    }
                    break;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace hb::overlay
