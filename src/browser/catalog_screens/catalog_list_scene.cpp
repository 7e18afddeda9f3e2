#include "browser/catalog_screens/catalog_list_scene.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "browser/menu/menu_metrics.h"
#include "browser/menu/menu_view.h"
#include "browser/menu/navi_view.h"
#include "stored_settings/app_constants.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/lazy_grid/lazy_grid.h"
#include "toolkit/motion/animation.h"
#include "toolkit/motion/fading_bar.h"
#include "toolkit/motion/opacity_animator.h"
#include "toolkit/scroll_state/scroll_state_monitor.h"

namespace hb::browser {

namespace {

// The spring of opening and closing the preview.
motion::Animation previewSpring() { return motion::Animation::spring(0.5, 1.0, 0.0); }

int columnWidthFor(double itemWidth) { return static_cast<int>(std::lround(app::usableItemWidth(itemWidth))); }

}  // namespace

CatalogListScene::CatalogListScene(SceneEnvironment environment, defaults::AppStorage<app::LikesList> likes,
                                   QWidget *parent)
    : QWidget(parent), m_environment(environment), m_itemWidth(app::settings::itemWidth.bind(environment.store)),
      m_onlyShowLikes(app::settings::onlyShowLikes.bind(environment.store)), m_likes(std::move(likes)),
      m_grid(new lazy_grid::LazyGrid(this)), m_naviView(new NaviView(environment.store, environment.navigator)),
      m_topBar(new motion::FadingBar(m_naviView)), m_menuView(new MenuView(environment.store, environment.navigator)),
      m_scrollState(new scroll_state::ScrollStateMonitor(environment.timeline, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // The menu scrolls away with the grid, each with the default padding around it.
    auto *header = new QWidget;
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    headerLayout->addWidget(m_menuView);
    m_grid->setHeader(header);
    m_grid->setTopInset(m_topBar);
    m_grid->setGridMargins(QMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding));
    m_grid->setSpacing(static_cast<int>(app::standardSpacing));
    m_grid->setItemWidth(columnWidthFor(m_itemWidth.value()));
    // A new item width measures the cards near the view only, so a slider stop stays within a frame.
    m_grid->setEstimatesFarRows(true);

    connect(m_scrollState, &scroll_state::ScrollStateMonitor::scrollingChanged, m_topBar,
            [this](bool scrolling) { m_topBar->setFaded(scrolling, motion::Animation()); });

    m_itemWidth.onChange(this, [this](const double &width) { applyItemWidth(width); });
    m_onlyShowLikes.onChange(this, [this](const bool &) { refreshEntries(); });
    m_likes.onChange(this, [this](const app::LikesList &) { refreshEntries(); });
}

CatalogListScene::~CatalogListScene() = default;

void CatalogListScene::start()
{
    m_grid->setRowHeight([this](int first, int end, int width) { return rowHeight(first, end, width); });
    m_grid->setCellFactory([this](int index) { return makeCell(m_grid->items().at(index)); });
    refreshEntries();
}

bool CatalogListScene::isScrolling() const { return m_scrollState->isScrolling(); }

QList<std::int64_t> CatalogListScene::shownRawValues() const { return m_grid->items(); }

void CatalogListScene::refreshEntries() { m_grid->setItems(shownEntries(m_onlyShowLikes.value(), m_likes.value())); }

int CatalogListScene::rowHeight(int firstIndex, int endIndex, int width)
{
    // Cards differ in height (titles that wrap, one colour line per stop) while those of one row
    // differ little; each card is measured once per width.
    const QList<std::int64_t> &items = m_grid->items();
    int tallest = 1;
    for (int index = firstIndex; index < endIndex; ++index) {
        const QPair<int, std::int64_t> key(width, items.at(index));
        auto found = m_cardHeights.constFind(key);
        if (found == m_cardHeights.cend()) {
            found = m_cardHeights.insert(key, cardHeightForWidth(key.second, width));
        }
        tallest = std::max(tallest, found.value());
    }
    return tallest;
}

void CatalogListScene::measureRowsAgain()
{
    m_cardHeights.clear();
    m_grid->invalidateRowHeights();
}

void CatalogListScene::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        measureRowsAgain();
        // The cards (the measuring ones too) take the new texts and fonts through events of their
        // own, which may come after this one: measure once more when they have.
        QTimer::singleShot(0, this, &CatalogListScene::measureRowsAgain);
    }
}

void CatalogListScene::applyItemWidth(double itemWidth) { m_grid->setItemWidth(columnWidthFor(itemWidth)); }

void CatalogListScene::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_scrollStateStarted) {
        m_scrollStateStarted = true;
        // The page's keys (arrows, Page Up/Down, Home/End) scroll it from the start, unless
        // something on the page already holds the focus.
        QWidget *focused = QApplication::focusWidget();
        if (focused == nullptr || !isAncestorOf(focused)) {
            m_grid->setFocus(Qt::OtherFocusReason);
        }
        // The monitor listens from the first turn of the event loop after the page came on
        // screen: the page's own first layouts are not movement. Its first two reports are
        // still set aside, as the monitor always does.
        QTimer::singleShot(0, this, &CatalogListScene::startScrollState);
    }
}

void CatalogListScene::startScrollState()
{
    connect(m_grid, &lazy_grid::LazyGrid::cellFramesChanged, m_scrollState, &scroll_state::ScrollStateMonitor::report);
}

void CatalogListScene::openPreview(std::int64_t rawValue)
{
    if (m_preview != nullptr && m_previewRawValue == rawValue) {
        return;
    }
    if (m_preview != nullptr) {
        motion::removeWithFade(m_preview, previewSpring());
    }
    m_previewRawValue = rawValue;
    QWidget *preview = makePreview(rawValue);
    preview->setParent(this);
    preview->setGeometry(rect());
    preview->installEventFilter(this);
    // Clicks land on the preview itself, whatever it draws with; so do the keys, and none reaches
    // the page under it.
    for (QWidget *child : preview->findChildren<QWidget *>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setFocusPolicy(Qt::NoFocus);
    }
    preview->setFocusPolicy(Qt::StrongFocus);
    preview->raise();
    // The focus goes back where it was (the square that opened the preview) when it closes; one
    // preview replacing another keeps the first one's place to go back to.
    if (m_preview == nullptr) {
        QWidget *focused = window()->focusWidget();
        m_focusBeforePreview = focused != nullptr && isAncestorOf(focused) ? focused : nullptr;
    }
    m_preview = preview;
    motion::insertWithFade(preview, previewSpring());
    preview->setFocus(Qt::OtherFocusReason);
}

void CatalogListScene::closePreview()
{
    if (m_preview == nullptr) {
        return;
    }
    m_previewRawValue.reset();
    QWidget *preview = m_preview;
    m_preview = nullptr;
    preview->removeEventFilter(this);
    preview->setFocusPolicy(Qt::NoFocus);
    // Back to the square that opened the preview, or to the page when that card has gone.
    QWidget *back = m_focusBeforePreview.data();
    if (back == nullptr || !back->isVisible()) {
        back = m_grid;
    }
    m_focusBeforePreview = nullptr;
    back->setFocus(Qt::OtherFocusReason);
    motion::removeWithFade(preview, previewSpring());
}

bool CatalogListScene::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_preview) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            closePreview();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        // Taken here, a key that is some shortcut of the page (Ctrl+,) comes as a key press to
        // the preview instead of acting on the page under it.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        // Escape, Enter and Space close the preview as a click does; no key goes on to the page
        // (Page Down would scroll it, Tab would move the focus to a card under the preview).
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool closes = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (closes && !key->isAutoRepeat()) {
            closePreview();
        }
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CatalogListScene::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The open preview, and one still fading out, cover the whole page.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != m_grid) {
            child->setGeometry(rect());
        }
    }
}

}  // namespace hb::browser
