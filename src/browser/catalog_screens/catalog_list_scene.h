#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "platform/defaults/app_storage.h"
#include "stored_settings/likes_list.h"
#include "toolkit/scroll_state/timeline.h"

namespace hb::analytics {
class Analytics;
}
namespace hb::lazy_grid {
class LazyGrid;
}
namespace hb::motion {
class FadingBar;
}
namespace hb::router {
class Navigator;
}
namespace hb::scroll_state {
class ScrollStateMonitor;
}

namespace hb::browser {

class MenuView;
class NaviView;

// What a catalog screen reaches outside itself: the one store, the one navigator, the analytics
// service its cards report to, and the clock of the scroll state (the event loop's in the app, a
// hand-moved one in tests).
struct SceneEnvironment {
    defaults::UserDefaults &store;
    router::Navigator &navigator;
    analytics::Analytics &analytics;
    scroll_state::Timeline &timeline = scroll_state::systemTimeline();
};

// What the two catalog screens share: a page that scrolls the menu and then the grid of the shown
// entries' cards, under a top bar that stays put and fades while the content moves, with a
// full-screen preview of one entry laid over everything (the top bar included) while one is open.
//
// Entries are named by their raw values here; each screen turns them into its catalog's entries.
// The grid's column width is the stored item width, and the shown entries follow the stored
// "Only show likes" choice and the catalog's likes list at once when either changes.
class CatalogListScene : public QWidget {
    Q_OBJECT

public:
    ~CatalogListScene() override;

    [[nodiscard]] lazy_grid::LazyGrid &grid() const { return *m_grid; }
    [[nodiscard]] NaviView &naviView() const { return *m_naviView; }
    [[nodiscard]] MenuView &menuView() const { return *m_menuView; }
    [[nodiscard]] motion::FadingBar &topBar() const { return *m_topBar; }
    [[nodiscard]] bool isScrolling() const;

    // The raw values of the entries the grid shows, in order.
    [[nodiscard]] QList<std::int64_t> shownRawValues() const;

    // The entry shown full screen, by raw value; none while no preview is open.
    [[nodiscard]] std::optional<std::int64_t> previewRawValue() const { return m_previewRawValue; }
    // The preview's widget while one is open (it stays a moment longer while it fades out).
    [[nodiscard]] QWidget *preview() const { return m_preview; }
    // Opens the preview of the entry, inside a spring (response 0.5, damping fraction 1). The
    // preview fades in over the whole page and takes the keyboard: Escape, Enter and Space close
    // it as a click does, and no key reaches the page under it. Opening another entry replaces
    // the open one.
    void openPreview(std::int64_t rawValue);
    // Closes the preview inside the same spring; the page under it has not moved, and the focus
    // goes back to where it was when the preview opened (the card's square).
    void closePreview();

protected:
    CatalogListScene(SceneEnvironment environment, defaults::AppStorage<app::LikesList> likes,
                     QWidget *parent = nullptr);

    // Called once by the concrete screen's constructor, when its overrides can run.
    void start();

    [[nodiscard]] virtual QList<std::int64_t> shownEntries(bool onlyShowLikes, const app::LikesList &likes) const = 0;
    // The card of the entry in the grid; the grid owns it.
    [[nodiscard]] virtual QWidget *makeCell(std::int64_t rawValue) = 0;
    // The preview's gradient, filling whatever it is given; the scene owns it.
    [[nodiscard]] virtual QWidget *makePreview(std::int64_t rawValue) = 0;
    // The height of the entry's card at `width`, as built by makeCell, measured without building
    // it: every grid row is as tall as the tallest card in it, so rows of short cards stay close.
    [[nodiscard]] virtual int cardHeightForWidth(std::int64_t rawValue, int width) = 0;

    [[nodiscard]] SceneEnvironment &environment() { return m_environment; }

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshEntries();
    [[nodiscard]] int rowHeight(int firstIndex, int endIndex, int width);
    void measureRowsAgain();
    void applyItemWidth(double itemWidth);
    void startScrollState();

    SceneEnvironment m_environment;
    defaults::AppStorage<double> m_itemWidth;
    defaults::AppStorage<bool> m_onlyShowLikes;
    defaults::AppStorage<app::LikesList> m_likes;
    lazy_grid::LazyGrid *m_grid;
    NaviView *m_naviView;
    motion::FadingBar *m_topBar;
    MenuView *m_menuView;
    scroll_state::ScrollStateMonitor *m_scrollState;
    bool m_scrollStateStarted = false;
    // Card heights measured so far, by item width and raw value; the texts' language and font
    // decide them too.
    QHash<QPair<int, std::int64_t>, int> m_cardHeights;
    std::optional<std::int64_t> m_previewRawValue;
    QPointer<QWidget> m_preview;
    QPointer<QWidget> m_focusBeforePreview;
};

}  // namespace hb::browser
