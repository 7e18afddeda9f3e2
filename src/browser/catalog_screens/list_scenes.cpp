#include "browser/catalog_screens/list_scenes.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <functional>

#include "browser/gradient_views/gradient_wrappers.h"
#include "browser/shown_entries/shown_entries.h"
#include "stored_settings/stored_settings.h"

namespace hb::browser {

namespace {

template <typename Entry>
QList<std::int64_t> rawValuesOf(const std::vector<Entry> &entries)
{
    QList<std::int64_t> values;
    values.reserve(static_cast<qsizetype>(entries.size()));
    for (const Entry &entry : entries) {
        values.append(static_cast<std::int64_t>(entry.rawValue()));
    }
    return values;
}

// A grid cell showing an entry's number and name over its gradient square; a click on the square
// opens the preview.
class EntryCell : public QWidget {
public:
    EntryCell(QWidget *square, const QString &title, std::function<void()> openPreview)
        : m_square(square), m_title(new QLabel(title)), m_openPreview(std::move(openPreview))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(m_title);
        layout->addWidget(m_square, 1);
        m_title->setTextInteractionFlags(Qt::NoTextInteraction);
        m_square->setCursor(Qt::PointingHandCursor);
        m_square->installEventFilter(this);
        // Clicks land on the square itself, whatever draws inside it.
        for (QWidget *child : m_square->findChildren<QWidget *>()) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return m_title->sizeHint().height() + 6 + width;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_square && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            m_square->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            m_openPreview();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *m_square;
    QLabel *m_title;
    std::function<void()> m_openPreview;
};

}  // namespace

GradientListScene::GradientListScene(SceneEnvironment environment, QWidget *parent)
    : CatalogListScene(environment, app::settings::webgradientsLikes.bind(environment.store), parent)
{
    start();
}

std::optional<Gradients> GradientListScene::previewGradient() const
{
    const std::optional<std::int64_t> raw = previewRawValue();
    return raw ? Gradients::fromRawValue(*raw) : std::nullopt;
}

QList<std::int64_t> GradientListScene::shownEntries(bool onlyShowLikes, const app::LikesList &likes) const
{
    return rawValuesOf(shownWebGradients(onlyShowLikes, likes));
}

QWidget *GradientListScene::makeCell(std::int64_t rawValue)
{
    const Gradients entry = *Gradients::fromRawValue(rawValue);
    const QString title = QStringLiteral("%1 %2").arg(entry.rawValue()).arg(QString::fromUtf8(entry.name()));
    return new EntryCell(new GGradientView(entry), title, [this, entry] { openPreview(entry); });
}

QWidget *GradientListScene::makePreview(std::int64_t rawValue)
{
    return new GGradientView(*Gradients::fromRawValue(rawValue));
}

ShufflehueListScene::ShufflehueListScene(SceneEnvironment environment, QWidget *parent)
    : CatalogListScene(environment, app::settings::uigradientsLikes.bind(environment.store), parent)
{
    start();
}

std::optional<UIGradient> ShufflehueListScene::previewGradient() const
{
    const std::optional<std::int64_t> raw = previewRawValue();
    return raw ? UIGradient::fromRawValue(*raw) : std::nullopt;
}

QList<std::int64_t> ShufflehueListScene::shownEntries(bool onlyShowLikes, const app::LikesList &likes) const
{
    return rawValuesOf(shownUIGradients(onlyShowLikes, likes));
}

QWidget *ShufflehueListScene::makeCell(std::int64_t rawValue)
{
    const UIGradient entry = *UIGradient::fromRawValue(rawValue);
    // The number shown counts from 1, as people count.
    const QString title =
        QStringLiteral("%1 %2").arg(entry.rawValue() + 1).arg(QString::fromStdString(entry.data().name));
    return new EntryCell(new RGradientView(entry), title, [this, entry] { openPreview(entry); });
}

QWidget *ShufflehueListScene::makePreview(std::int64_t rawValue)
{
    return new RGradientView(*UIGradient::fromRawValue(rawValue));
}

}  // namespace hb::browser
