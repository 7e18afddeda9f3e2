#pragma once

#include <QWidget>

#include "platform/defaults/app_storage.h"
#include "stored_settings/setting_types.h"

class QLabel;

namespace hb::router {
class Navigator;
}
namespace hb::widgets {
class SegmentedPicker;
}

namespace hb::browser {

// The catalog picker: "Type" and a segmented picker with one segment per catalog, bound to the
// stored `selectGradientType`. Choosing the other segment stores it; each change of the stored
// value then navigates to that catalog's path, appending to the history. Choosing the selected
// segment changes nothing. No haptic, no event of its own. When the picker had the focus, the
// picker of the screen shown next takes it.
class GradientTypeView : public QWidget {
    Q_OBJECT

public:
    GradientTypeView(defaults::UserDefaults &store, router::Navigator &navigator, QWidget *parent = nullptr);

    [[nodiscard]] widgets::SegmentedPicker &picker() const { return *m_picker; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void onStoredValueChange(app::GradientType value);
    void retranslate();

    defaults::AppStorage<app::GradientType> m_selectGradientType;
    router::Navigator &m_navigator;
    app::GradientType m_shown;
    QLabel *m_title;
    widgets::SegmentedPicker *m_picker;
};

}  // namespace hb::browser
