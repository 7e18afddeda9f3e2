#pragma once

#include <QWidget>

#include "platform/defaults/app_storage.h"
#include "stored_settings/app_constants.h"

class QLabel;

namespace hb::lazy_grid {
class ColumnLayout;
}
namespace hb::router {
class Navigator;
}
namespace hb::toggle {
class Toggle;
}
namespace hb::widgets {
class StepSlider;
}

namespace hb::browser {

class GradientTypeView;

// The menu at the top of each catalog page: three panels flowing into as many 428-point columns as
// fit, 12 points apart: the catalog picker, the "Only show likes" switch, and the item size with
// its slider (200 to 600 in steps of 10). Every change is stored at once, so the grid below
// re-lays out while the slider moves.
class MenuView : public QWidget {
    Q_OBJECT

public:
    static constexpr double minimumItemWidth = app::minimumItemWidth;
    static constexpr double maximumItemWidth = app::maximumItemWidth;
    static constexpr double itemWidthStep = 10.0;

    MenuView(defaults::UserDefaults &store, router::Navigator &navigator, QWidget *parent = nullptr);

    [[nodiscard]] GradientTypeView &gradientTypeView() const { return *m_gradientTypeView; }
    [[nodiscard]] toggle::Toggle &likesSwitch() const { return *m_likesSwitch; }
    [[nodiscard]] widgets::StepSlider &sizeSlider() const { return *m_sizeSlider; }
    [[nodiscard]] QString sizeLabelText() const;
    // The panels, in order.
    [[nodiscard]] QList<QWidget *> panels() const;
    [[nodiscard]] int columnCount() const;

    // The number the size label shows for a stored width: the width truncated toward zero.
    [[nodiscard]] static QString itemSizeNumber(double itemWidth);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showItemWidth(double itemWidth);

    defaults::AppStorage<double> m_itemWidth;
    defaults::AppStorage<bool> m_onlyShowLikes;
    lazy_grid::ColumnLayout *m_columns;
    GradientTypeView *m_gradientTypeView;
    toggle::Toggle *m_likesSwitch;
    QLabel *m_sizeLabel;
    widgets::StepSlider *m_sizeSlider;
};

}  // namespace hb::browser
