#pragma once

#include "toolkit/overlay/overlay_container.h"
#include "toolkit/overlay/scheduler.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

namespace hb::overlay {

// Finds containers by name and shows views in them. A manager is put into the environment of a
// view tree with installIn(); every view below reads it with fromEnvironment(). Main thread only.
class OverlayManager final : public QObject {
    Q_OBJECT

public:
    // Timing runs on `scheduler`: the main queue in the app, a ManualClock in tests.
    explicit OverlayManager(Scheduler &scheduler = MainQueueScheduler::shared(), QObject *parent = nullptr);
    ~OverlayManager() override;

    // The manager that views with no installed manager above them read.
    static OverlayManager &shared();

    // Makes this manager the one that `root` and the views below it read.
    void installIn(QWidget *root);

    // The manager of the nearest view at or above `view` that has one installed, else shared().
    static OverlayManager &fromEnvironment(const QWidget *view);

    // Attaches a container to `host`, filling it, under a name that show() uses. A later container
    // of the same name takes the name over; a container goes with its host.
    OverlayContainer *attachContainer(QWidget *host, const QString &name,
                                      std::shared_ptr<const ContainerConfiguration> configuration);

    // The container of that name, if one is attached.
    OverlayContainer *container(const QString &name) const;

    // Shows the view in the named container; with no such container the view is dropped.
    void show(std::unique_ptr<OverlayView> view, const QString &containerName,
              Animation animation = Animation::platformDefault);

private:
    Scheduler &m_scheduler;
    std::map<QString, QPointer<OverlayContainer>> m_containers;
    std::vector<QPointer<QWidget>> m_roots;
};

}  // namespace hb::overlay
