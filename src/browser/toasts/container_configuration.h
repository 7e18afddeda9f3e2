#pragma once

#include "toolkit/overlay/overlay_settings.h"

#include <QMargins>

#include <chrono>
#include <optional>

namespace hb::browser {

// The settings of a card's toast container: several toasts at once (three at most), stacked
// vertically 10 points apart and centred, 20 points of inset below the stack, a waiting toast shown
// 0.5 s after there is room, each toast gone after 2 s. Every card of both catalogs uses the values
// of the default constructor.
//
// Everything else the container asks is fixed: toasts come with no dismissal by tap, no transition
// and no background of the container's own (a toast brings its own), and the default animation.
class ContainerConfigurationForQueueMessage final : public overlay::ContainerConfiguration {
public:
    struct Fields {
        overlay::QueueType queueType = overlay::QueueType::multiple;
        overlay::DisplayType displayType = overlay::DisplayType::vertical;
        double spacing = 10.0;
        std::optional<overlay::Alignment> alignment = overlay::Alignment::center;
        // Top, leading, bottom, trailing, as the toast stack's insets are written.
        double insetTop = 0.0;
        double insetLeading = 0.0;
        double insetBottom = 20.0;
        double insetTrailing = 0.0;
        int maximumNumberOfViewsInMultipleMode = 3;
        std::chrono::milliseconds delayForShowingNext{500};
        overlay::AutoDismiss autoDismiss = overlay::AutoDismiss::afterDelay(std::chrono::seconds(2));
    };

    ContainerConfigurationForQueueMessage() : ContainerConfigurationForQueueMessage(Fields{}) {}
    explicit ContainerConfigurationForQueueMessage(const Fields &fields) : m_fields(fields) {}

    // The one field that may change after construction.
    void setSpacing(double spacing) { m_fields.spacing = spacing; }

    overlay::QueueType queueType() const override { return m_fields.queueType; }
    overlay::DisplayType displayType() const override { return m_fields.displayType; }
    double spacing() const override { return m_fields.spacing; }
    std::optional<overlay::Alignment> alignment() const override { return m_fields.alignment; }
    QMargins insets() const override;
    int maximumNumberOfViewsInMultipleMode() const override { return m_fields.maximumNumberOfViewsInMultipleMode; }
    std::chrono::milliseconds delayForShowingNext() const override { return m_fields.delayForShowingNext; }
    overlay::AutoDismiss autoDismiss() const override { return m_fields.autoDismiss; }

    bool dismissOnTap() const override { return false; }
    overlay::Transition transition() const override { return overlay::Transition::none(); }
    overlay::Animation animation() const override { return overlay::Animation::platformDefault; }

private:
    Fields m_fields;
};

}  // namespace hb::browser
