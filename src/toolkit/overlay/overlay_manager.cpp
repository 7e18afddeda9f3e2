/*
 * Keeps a registry of named containers and lets any widget find its manager. A manager is stored
 * as a dynamic property on the root widgets it is installed in; a lookup walks up the
 * parentWidget() chain to the nearest such root and falls back to a single shared manager. show()
 * only routes a view to its container.
 */
#include "toolkit/overlay/overlay_manager.h"

#include <QLoggingCategory>
#include <QVariant>

Q_LOGGING_CATEGORY(overlayLog, "huebloom.overlay")

namespace hb::overlay {
namespace {

constexpr const char *environmentProperty = "hb.overlay.manager";

}  // namespace

OverlayManager::OverlayManager(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

OverlayManager::~OverlayManager()
{
    // Only roots still alive are reached; with the property cleared, views under them fall back to
    // shared().
    for (const QPointer<QWidget> &root : m_roots) {
        if (root) {
            root->setProperty(environmentProperty, QVariant());
        }
    }
}

OverlayManager &OverlayManager::shared()
{
    // Made on first call and never deleted, with the default scheduler.
    static auto *manager = new OverlayManager();
    return *manager;
}

void OverlayManager::installIn(QWidget *root)
{
    // Stored as QObject*, so reading it back can check the type with qobject_cast.
    root->setProperty(environmentProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    m_roots.emplace_back(root);
}

OverlayManager &OverlayManager::fromEnvironment(const QWidget *view)
{
    for (const QWidget *current = view; current != nullptr; current = current->parentWidget()) {
        // An absent property, or one holding another type, gives null and the walk goes on upward.
        if (auto *manager = qobject_cast<OverlayManager *>(current->property(environmentProperty).value<QObject *>())) {
            return *manager;
        }
    }
    return shared();
}

OverlayContainer *OverlayManager::attachContainer(QWidget *host, const QString &name,
                                                  std::shared_ptr<const ContainerConfiguration> configuration)
{
    auto *container = new OverlayContainer(host, name, std::move(configuration), m_scheduler);
    // A later container of the same name replaces this entry; the QPointer reads null once the
    // host has deleted the container.
    m_containers[name] = container;
    return container;
}

OverlayContainer *OverlayManager::container(const QString &name) const
{
    const auto found = m_containers.find(name);
    return found == m_containers.end() ? nullptr : found->second.data();
}

void OverlayManager::show(std::unique_ptr<OverlayView> view, const QString &containerName, Animation animation)
{
    OverlayContainer *target = container(containerName);
    if (target == nullptr) {
        qCWarning(overlayLog) << "no overlay container named" << containerName << "- the view is not shown";
        return;
    }
    target->show(std::move(view), animation);
}

}  // namespace hb::overlay
