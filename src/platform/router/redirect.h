#pragma once

#include <QString>
#include <QWidget>

#include "platform/router/navigator.h"

class QLabel;

namespace hb::router {

// Shows "Navigating..." and, once on screen, navigates to its target unless the current path
// already is the target.
class Redirect : public QWidget {
    Q_OBJECT

public:
    Redirect(Navigator &navigator, QString target, HistoryMode mode, QWidget *parent = nullptr);

    [[nodiscard]] const QString &target() const { return m_target; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void navigateIfStillShown();

    Navigator &m_navigator;
    QString m_target;
    HistoryMode m_mode;
    QLabel *m_label = nullptr;
};

}  // namespace hb::router
