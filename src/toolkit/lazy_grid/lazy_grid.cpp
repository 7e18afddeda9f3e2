#include "toolkit/lazy_grid/lazy_grid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace hb::lazy_grid {

Q_LOGGING_CATEGORY(lazyGridLog, "huebloom.lazy_grid")

namespace {

// Cells are built half a viewport ahead of the view so that a row is ready before it shows, and
// kept until a viewport away so that scrolling back and forth a little does not rebuild them.
constexpr double buildAheadViewports = 0.5;
constexpr double keepViewports = 1.0;
// One arrow key press or one wheel line.
constexpr int singleStepPoints = 20;

// What a widget asks for at `width`; a widget with no size hint of its own gives its minimum.
int heightAtWidth(const QWidget *widget, int width)
{
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max({0, height, widget->minimumHeight()});
}

int preferredHeight(const QWidget *widget, int width)
{
    return widget == nullptr || widget->isHidden() ? 0 : heightAtWidth(widget, width);
}

// The widgets under `root` (and `root` itself) that Tab can reach, in the order they were made,
// which is the order they stand in on screen.
void appendTabStops(QList<QWidget *> &stops, QWidget *root)
{
    if (root == nullptr) {
        return;
    }
    const auto takesTab = [](const QWidget *widget) { return (widget->focusPolicy() & Qt::TabFocus) != 0; };
    if (takesTab(root)) {
        stops.append(root);
    }
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (takesTab(child)) {
            stops.append(child);
        }
    }
}

}  // namespace

int LazyGrid::columnWidthOf(const ColumnGeometry &geometry)
{
    return static_cast<int>(std::lround(geometry.itemWidth));
}

LazyGrid::LazyGrid(QWidget *parent) : QAbstractScrollArea(parent), m_content(new QWidget(viewport()))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    verticalScrollBar()->setSingleStep(singleStepPoints);
    m_content->setObjectName(QStringLiteral("lazyGridContent"));
    // The content draws nothing of its own: a change of its height (rows measured below the view)
    // repaints only what it uncovers, not the whole view.
    m_content->setAttribute(Qt::WA_StaticContents);
}

LazyGrid::~LazyGrid() = default;

void LazyGrid::setCellFactory(CellFactory factory)
{
    m_factory = std::move(factory);
    rebuildCells();
}

void LazyGrid::setRowHeight(RowHeight rowHeight)
{
    m_rowHeight = std::move(rowHeight);
    invalidateRowHeights();
}

void LazyGrid::setRowHeightForWidth(RowHeightForWidth rowHeight)
{
    if (!rowHeight) {
        setRowHeight({});
        return;
    }
    setRowHeight([rowHeight = std::move(rowHeight)](int, int, int itemWidth) { return rowHeight(itemWidth); });
}

void LazyGrid::setEstimatesFarRows(bool estimates)
{
    if (estimates == m_estimatesFarRows) {
        return;
    }
    m_estimatesFarRows = estimates;
    invalidateRowHeights();
}

void LazyGrid::invalidateRowHeights()
{
    m_rowTopsStale = true;
    relayout();
}

void LazyGrid::setItems(QList<std::int64_t> ids)
{
    m_ids = std::move(ids);
    m_indexOfId.clear();
    m_indexOfId.reserve(m_ids.size());
    for (int index = 0; index < m_ids.size(); ++index) {
        if (m_indexOfId.contains(m_ids[index])) {
            qCWarning(lazyGridLog) << "item id" << m_ids[index] << "is listed twice; its first place wins";
            continue;
        }
        m_indexOfId.insert(m_ids[index], index);
    }
    m_rowTopsStale = true;
    const QList<std::int64_t> built = m_cells.keys();
    for (const std::int64_t id : built) {
        if (!m_indexOfId.contains(id)) {
            dropCell(id);
        }
    }
    relayout();
    orderTabStops();
}

void LazyGrid::rebuildCells()
{
    const QList<std::int64_t> built = m_cells.keys();
    for (const std::int64_t id : built) {
        dropCell(id);
    }
    m_rowTopsStale = true;
    relayout();
}

void LazyGrid::setItemWidth(int width)
{
    width = std::max(1, width);
    if (width == m_itemWidth) {
        return;
    }
    m_itemWidth = width;
    m_rowTopsStale = true;
    relayout();
}

void LazyGrid::setSpacing(int spacing)
{
    m_spacing = std::max(0, spacing);
    m_rowTopsStale = true;
    relayout();
}

void LazyGrid::setGridMargins(const QMargins &margins)
{
    m_gridMargins = margins;
    relayout();
}

void LazyGrid::setHeader(QWidget *header)
{
    if (header == m_header) {
        return;
    }
    delete m_header;
    m_header = header;
    if (header != nullptr) {
        header->setParent(m_content);
        header->installEventFilter(this);
        header->show();
    }
    relayout();
}

void LazyGrid::setTopInset(QWidget *inset)
{
    if (inset == m_topInset) {
        return;
    }
    delete m_topInset;
    m_topInset = inset;
    if (inset != nullptr) {
        inset->setParent(viewport());
        inset->installEventFilter(this);
        inset->show();
        inset->raise();
    }
    relayout();
}

ColumnGeometry LazyGrid::columnGeometry() const
{
    const int available = layoutWidth() - m_gridMargins.left() - m_gridMargins.right();
    return adaptiveColumns(available, m_itemWidth, m_spacing);
}

QRect LazyGrid::cellRect(int index) const
{
    if (index < 0 || index >= m_ids.size()) {
        return {};
    }
    const ColumnGeometry geometry = columnGeometry();
    const int row = index / geometry.columns;
    const int column = index % geometry.columns;
    const int x = m_gridMargins.left() + static_cast<int>(std::lround(geometry.columnX(column)));
    const int y = gridTop() + (row + 1 < rowTopsCount() ? m_rowTops[row] : 0);
    return {x, y, columnWidthOf(geometry), rowHeight(row)};
}

int LazyGrid::rowHeight(int row) const
{
    if (row < 0 || row + 1 >= rowTopsCount()) {
        return 0;
    }
    return m_rowTops[row + 1] - m_rowTops[row] - m_spacing;
}

QWidget *LazyGrid::cellAt(int index) const
{
    if (index < 0 || index >= m_ids.size()) {
        return nullptr;
    }
    return m_cells.value(m_ids[index], nullptr);
}

int LazyGrid::scrollPosition() const { return verticalScrollBar()->value(); }

void LazyGrid::setScrollPosition(int position) { verticalScrollBar()->setValue(position); }

void LazyGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LazyGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
}

void LazyGrid::scrollContentsBy(int /*dx*/, int dy)
{
    if (m_holdingPixels) {
        m_content->move(0, -scrollPosition());
        return;
    }
    // Scrolling the viewport moves the pixels already drawn and repaints only the strip that comes
    // into view (and the inset), where moving the content widget alone would repaint the whole
    // view: the inset overlaps the content, which rules out Qt's accelerated move.
    viewport()->scroll(0, dy);
    if (m_topInset != nullptr) {
        m_topInset->move(0, 0);
    }
    m_content->move(0, -scrollPosition());
    updateBuiltCells();
    // The frames are the cells': with none built (an empty list) there is nothing that moved.
    if (!m_cells.isEmpty()) {
        emit cellFramesChanged();
    }
}

void LazyGrid::keyPressEvent(QKeyEvent *event)
{
    // The base class pages and steps; Home and End it leaves to the widget.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Home) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_End) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool LazyGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The header and the inset ask for a new size through their layouts (a language change, a
    // font change, a control that grew); the grid below them then moves.
    if ((watched == m_header || watched == m_topInset) &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ShowToParent ||
         event->type() == QEvent::HideToParent)) {
        relayout();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

int LazyGrid::gridTop() const
{
    return preferredHeight(m_topInset, viewport()->width()) + preferredHeight(m_header, layoutWidth()) +
           m_gridMargins.top();
}

int LazyGrid::layoutWidth() const
{
    // The header and the columns take the width beside the scroll bar whether the bar shows or
    // not, so nothing moves when it comes or goes: a change of the columns would change the
    // content's height and could bring the bar back, and the rest would shift by half its width.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        return viewport()->width();
    }
    return std::max(0, contentsRect().width() - verticalScrollBar()->sizeHint().width());
}

int LazyGrid::measureUniformRowHeight(int columnWidth)
{
    // 0 when nothing can be measured yet; the next layout tries again.
    if (m_ids.isEmpty() || !m_factory) {
        return 0;
    }
    QWidget *sample = nullptr;
    if (const auto first = m_cells.constBegin(); first != m_cells.constEnd()) {
        sample = first.value();
    }
    if (sample == nullptr && m_factory) {
        // No cell yet: build the first one to measure it; it stays if its row is in view.
        sample = m_factory(0);
        if (sample != nullptr) {
            sample->setParent(m_content);
            m_cells.insert(m_ids.first(), sample);
        }
    }
    if (sample == nullptr) {
        return 0;
    }
    return std::max(1, heightAtWidth(sample, columnWidth));
}

bool LazyGrid::ensureRowTops(const ColumnGeometry &geometry)
{
    const int columns = geometry.columns;
    const int columnWidth = columnWidthOf(geometry);
    const int rows = rowCount(static_cast<int>(m_ids.size()), columns);
    if (!m_rowTopsStale && m_rowTopsColumns == columns && m_rowTopsWidth == columnWidth && rowTopsCount() == rows + 1) {
        return true;
    }
    m_rowTops.clear();
    m_rowHeights.clear();
    m_rowMeasured.clear();
    int uniform = 0;
    if (!m_rowHeight && rows > 0) {
        uniform = measureUniformRowHeight(columnWidth);
        if (uniform <= 0) {
            return false;
        }
    }
    m_rowTopsStale = false;
    m_rowTopsColumns = columns;
    m_rowTopsWidth = columnWidth;
    const bool estimating = m_rowHeight && m_estimatesFarRows;
    m_rowHeights.resize(static_cast<std::size_t>(rows), uniform);
    m_rowMeasured.resize(static_cast<std::size_t>(rows), !estimating);
    if (m_rowHeight && !estimating) {
        for (int row = 0; row < rows; ++row) {
            m_rowHeights[static_cast<std::size_t>(row)] = measureRow(row);
        }
    }
    if (estimating) {
        measureRowsNearView(nullptr);
    } else {
        sumRowTops();
    }
    return true;
}

int LazyGrid::measureRow(int row) const
{
    const int count = static_cast<int>(m_ids.size());
    const int first = row * m_rowTopsColumns;
    return std::max(1, m_rowHeight(first, std::min(count, first + m_rowTopsColumns), m_rowTopsWidth));
}

void LazyGrid::sumRowTops()
{
    m_rowTops.resize(static_cast<qsizetype>(m_rowHeights.size() + 1));
    m_rowTops[0] = 0;
    for (std::size_t row = 0; row < m_rowHeights.size(); ++row) {
        m_rowTops[static_cast<qsizetype>(row + 1)] =
            m_rowTops[static_cast<qsizetype>(row)] + m_rowHeights[row] + m_spacing;
    }
}

bool LazyGrid::measureRowsNearView(int *shift)
{
    if (shift != nullptr) {
        *shift = 0;
    }
    const int rows = static_cast<int>(m_rowHeights.size());
    if (!m_estimatesFarRows || !m_rowHeight || rows == 0) {
        return false;
    }
    const auto isMeasured = [this](int row) { return m_rowMeasured[static_cast<std::size_t>(row)]; };
    const auto measure = [this](int row) {
        m_rowHeights[static_cast<std::size_t>(row)] = measureRow(row);
        m_rowMeasured[static_cast<std::size_t>(row)] = true;
    };
    const double viewHeight = std::max(1, viewport()->height());
    const double startTop = scrollPosition() - gridTop();
    // The row at the view's top stays on screen where it is: everything else moves around it.
    int anchorRow = -1;
    int anchorTop = 0;
    if (shift != nullptr && rowTopsCount() == rows + 1) {
        const std::span<const int> tops(m_rowTops.constData(), static_cast<std::size_t>(m_rowTops.size()));
        const RowRange atTop = rowsMeeting(startTop, startTop + 1.0, tops);
        if (!atTop.isEmpty()) {
            anchorRow = atTop.first;
            anchorTop = m_rowTops[anchorRow];
        }
    }
    bool changed = false;
    if (std::none_of(m_rowMeasured.begin(), m_rowMeasured.end(), [](bool measured) { return measured; })) {
        // Something to estimate from.
        measure(0);
        changed = true;
    }
    // A measured row moves the rows below it, and a new estimate those far away, which changes
    // which rows are near: a few rounds settle it.
    for (int round = 0; round < 16; ++round) {
        long long measuredSum = 0;
        int measuredCount = 0;
        for (int row = 0; row < rows; ++row) {
            if (isMeasured(row)) {
                measuredSum += m_rowHeights[static_cast<std::size_t>(row)];
                ++measuredCount;
            }
        }
        const int estimate = std::max(1, static_cast<int>(measuredSum / std::max(1, measuredCount)));
        for (int row = 0; row < rows; ++row) {
            if (!isMeasured(row) && m_rowHeights[static_cast<std::size_t>(row)] != estimate) {
                m_rowHeights[static_cast<std::size_t>(row)] = estimate;
                changed = true;
            }
        }
        sumRowTops();
        const double viewTop = startTop + (anchorRow >= 0 ? m_rowTops[anchorRow] - anchorTop : 0);
        const std::span<const int> tops(m_rowTops.constData(), static_cast<std::size_t>(m_rowTops.size()));
        const RowRange near =
            rowsMeeting(viewTop - keepViewports * viewHeight, viewTop + (1.0 + keepViewports) * viewHeight, tops);
        bool measuredAny = false;
        for (int row = near.first; row < near.last; ++row) {
            if (!isMeasured(row)) {
                measure(row);
                measuredAny = true;
            }
        }
        // Built cells far from the view (the one holding the focus) stand in measured rows too.
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            const int row = m_indexOfId.value(it.key()) / m_rowTopsColumns;
            if (row < rows && !isMeasured(row)) {
                measure(row);
                measuredAny = true;
            }
        }
        if (!measuredAny) {
            break;
        }
        changed = true;
    }
    if (shift != nullptr && anchorRow >= 0) {
        *shift = m_rowTops[anchorRow] - anchorTop;
    }
    return changed;
}

bool LazyGrid::isRowMeasured(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowMeasured.size()) && m_rowMeasured[static_cast<std::size_t>(row)];
}

void LazyGrid::applyMeasuredRows(int shift)
{
    const int viewportHeight = viewport()->height();
    m_contentHeight = gridTop() + m_rowTops.last() - m_spacing + m_gridMargins.bottom();
    QScrollBar *bar = verticalScrollBar();
    m_holdingPixels = true;
    bar->setRange(0, std::max(0, m_contentHeight - viewportHeight));
    bar->setValue(bar->value() + shift);
    m_holdingPixels = false;
    m_content->setGeometry(0, -bar->value(), viewport()->width(), std::max(m_contentHeight, viewportHeight));
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        placeCell(m_indexOfId.value(it.key()), it.value());
    }
}

void LazyGrid::relayout()
{
    const int width = viewport()->width();
    const int viewportHeight = viewport()->height();
    const int insetHeight = preferredHeight(m_topInset, width);
    if (m_topInset != nullptr) {
        m_topInset->setGeometry(0, 0, width, insetHeight);
        m_topInset->raise();
    }
    if (m_header != nullptr) {
        const int headerWidth = layoutWidth();
        m_header->setGeometry(0, insetHeight, headerWidth, preferredHeight(m_header, headerWidth));
    }
    const ColumnGeometry geometry = columnGeometry();
    const int rows = rowCount(static_cast<int>(m_ids.size()), geometry.columns);
    const int rowsHeight = rows > 0 && ensureRowTops(geometry) ? m_rowTops.last() - m_spacing : 0;
    m_contentHeight = gridTop() + rowsHeight + m_gridMargins.bottom();

    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewportHeight - insetHeight));
    // Setting the range may move the position, which lands in scrollContentsBy.
    bar->setRange(0, std::max(0, m_contentHeight - viewportHeight));
    m_content->setGeometry(0, -bar->value(), width, std::max(m_contentHeight, viewportHeight));

    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        placeCell(m_indexOfId.value(it.key()), it.value());
    }
    updateBuiltCells();
    // The frames are the cells': with none built (an empty list) there is nothing that moved.
    if (!m_cells.isEmpty()) {
        emit cellFramesChanged();
    }
}

void LazyGrid::placeCell(int index, QWidget *cell) const
{
    // A row is as tall as its tallest cell, so a shorter cell would stretch and spread its contents
    // apart; it keeps its own height instead, centred in its row as a grid row centres its cells. A
    // cell that asks for no height fills the row.
    const QRect slot = cellRect(index);
    const int asked = heightAtWidth(cell, slot.width());
    const int height = asked > 0 ? std::min(asked, slot.height()) : slot.height();
    cell->setGeometry(slot.x(), slot.y() + (slot.height() - height) / 2, slot.width(), height);
}

void LazyGrid::updateBuiltCells()
{
    const ColumnGeometry geometry = columnGeometry();
    const int rows = rowCount(static_cast<int>(m_ids.size()), geometry.columns);
    if (m_ids.isEmpty() || !m_factory || m_rowTopsStale || rowTopsCount() != rows + 1 ||
        m_rowTopsWidth != columnWidthOf(geometry)) {
        const QList<std::int64_t> built = m_cells.keys();
        for (const std::int64_t id : built) {
            dropCell(id);
        }
        return;
    }
    if (int shift = 0; measureRowsNearView(&shift)) {
        applyMeasuredRows(shift);
    }
    const double viewTop = scrollPosition() - gridTop();
    const double viewHeight = std::max(1, viewport()->height());
    const std::span<const int> tops(m_rowTops.constData(), static_cast<std::size_t>(m_rowTops.size()));
    const RowRange keep =
        rowsMeeting(viewTop - keepViewports * viewHeight, viewTop + (1.0 + keepViewports) * viewHeight, tops);
    const RowRange build = rowsMeeting(viewTop - buildAheadViewports * viewHeight,
                                       viewTop + (1.0 + buildAheadViewports) * viewHeight, tops);

    // The cell holding the focus stays, however far it scrolled: dropping it would send the focus
    // on to another cell and the view after it.
    const QWidget *focused = window()->focusWidget();
    QList<std::int64_t> far;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (!keep.contains(m_indexOfId.value(it.key()) / geometry.columns) && !it.value()->isAncestorOf(focused)) {
            far.append(it.key());
        }
    }
    for (const std::int64_t id : far) {
        dropCell(id);
    }

    const int firstIndex = build.first * geometry.columns;
    const int lastIndex = std::min(static_cast<int>(m_ids.size()), build.last * geometry.columns);
    bool builtAny = false;
    for (int index = firstIndex; index < lastIndex; ++index) {
        const std::int64_t id = m_ids[index];
        if (m_cells.contains(id)) {
            continue;
        }
        QWidget *cell = m_factory(index);
        if (cell == nullptr) {
            continue;
        }
        cell->setParent(m_content);
        placeCell(index, cell);
        cell->show();
        m_cells.insert(id, cell);
        builtAny = true;
    }
    m_highWater = std::max(m_highWater, builtCellCount());
    if (builtAny) {
        orderTabStops();
    }
}

void LazyGrid::orderTabStops()
{
    // Cells join the window's tab chain in the order they are built, which follows the scrolling;
    // Tab goes through them in the order of the items instead, after the inset and the header.
    QList<QWidget *> stops;
    appendTabStops(stops, m_topInset);
    appendTabStops(stops, m_header);
    for (const std::int64_t id : std::as_const(m_ids)) {
        appendTabStops(stops, m_cells.value(id, nullptr));
    }
    for (int index = 1; index < stops.size(); ++index) {
        QWidget::setTabOrder(stops[index - 1], stops[index]);
    }
}

bool LazyGrid::focusNextPrevChild(bool next)
{
    if (!QAbstractScrollArea::focusNextPrevChild(next)) {
        return false;
    }
    QWidget *focused = window()->focusWidget();
    if (focused != nullptr && m_content->isAncestorOf(focused)) {
        scrollToShow(focused);
    }
    return true;
}

void LazyGrid::scrollToShow(const QWidget *widget)
{
    // The part of the view not covered by the inset, with the spacing as a margin so the control
    // does not sit on the edge.
    const QRect area(widget->mapTo(m_content, QPoint(0, 0)), widget->size());
    const int insetHeight = preferredHeight(m_topInset, viewport()->width());
    const int top = scrollPosition() + insetHeight;
    const int bottom = scrollPosition() + viewport()->height();
    if (area.top() - m_spacing < top || area.height() + 2 * m_spacing > bottom - top) {
        setScrollPosition(area.top() - m_spacing - insetHeight);
    } else if (area.bottom() + 1 + m_spacing > bottom) {
        setScrollPosition(area.bottom() + 1 + m_spacing - viewport()->height());
    }
}

void LazyGrid::dropCell(std::int64_t id)
{
    QWidget *cell = m_cells.take(id);
    if (cell == nullptr) {
        return;
    }
    // The cell may be the one whose own event handler led here (an unlike that filters it out), so
    // it goes once control is back in the event loop.
    cell->hide();
    cell->deleteLater();
}

}  // namespace hb::lazy_grid
