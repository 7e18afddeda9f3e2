#pragma once

#include "toolkit/overlay/overlay_queue.h"
#include "toolkit/overlay/overlay_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractAnimation;

#include <map>
#include <memory>
#include <vector>

namespace hb::overlay {

// A view shown in an overlay container, with its own settings.
class OverlayView : public QWidget {
public:
    using QWidget::QWidget;
    virtual ViewSettings overlaySettings() const { return {}; }
};

// A named container attached to a host view. It takes all the space of its host and puts the views
// shown in it over the host's content, arranged, timed and dismissed as its configuration says.
// The views become children of the host; the container belongs to the host and goes with it.
class OverlayContainer final : public QObject {
    Q_OBJECT

public:
    OverlayContainer(QWidget *host, QString name, std::shared_ptr<const ContainerConfiguration> configuration,
                     Scheduler &scheduler);
    ~OverlayContainer() override;

    const QString &name() const { return m_name; }
    QWidget *host() const { return m_host; }

    // Shows the view now or when its turn comes; the container owns it from here on.
    void show(std::unique_ptr<OverlayView> view, Animation animation);

    // The views on screen, oldest first, not counting those on their way out.
    std::vector<OverlayView *> viewsOnScreen() const;
    std::size_t waitingCount() const;

    // Where the view sits once its transition has ended.
    QRect targetGeometry(const OverlayView *view) const;

    // Dismisses a view on screen, as a tap does when the view asks for it.
    void dismiss(OverlayView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        std::unique_ptr<OverlayView> waiting;  // until shown
        QPointer<OverlayView> view;
        ViewSettings settings;
        Animation animation = Animation::platformDefault;
        QRect target;
        // The movement running now, stopped when a newer one starts.
        QPointer<QAbstractAnimation> motion;
    };

    Transition transitionOf(const Entry &entry) const;
    QSize fittedSize(const OverlayView &view) const;
    void onShown(OverlayQueue::Id id);
    void onDismissed(OverlayQueue::Id id);
    void layoutViews(OverlayQueue::Id appearing);
    // Where a view comes from and goes to: its place, or below the host's bottom edge.
    QRect outsideFrame(const QRect &target, const Transition &transition) const;

    QWidget *m_host;
    QString m_name;
    std::shared_ptr<const ContainerConfiguration> m_configuration;
    std::map<OverlayQueue::Id, Entry> m_entries;
    OverlayQueue::Id m_nextId = 1;
    OverlayQueue m_queue;
};

}  // namespace hb::overlay
