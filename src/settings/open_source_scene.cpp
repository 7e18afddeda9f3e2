#include "settings/open_source_scene.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/shape/continuous_rounded_rect.h"
#include "settings/settings_header.h"
#include "stored_settings/app_constants.h"
#include "toolkit/theme/palette.h"

namespace hb::settings {

namespace {

// The framework's default padding around the stack and spacing between its items, in points.
constexpr int stackPadding = 16;
constexpr int stackSpacing = 8;
const int spacing = static_cast<int>(app::standardSpacing);

const char *const context = "hb::settings::OpenSourceScene";

QString bodyLine(const char *key, const QString &value)
{
    return QCoreApplication::translate(context, key) +
           QCoreApplication::translate(context, QT_TRANSLATE_NOOP("hb::settings::OpenSourceScene", ": ")) + value;
}

// "Version: 1.0" with the version looked up as a key, as written unless a table translates it.
QString versionLine(const OpenSourceModel &entry)
{
    return bodyLine(QT_TRANSLATE_NOOP("hb::settings::OpenSourceScene", "Version"),
                    QCoreApplication::translate(context, entry.version.toUtf8().constData()));
}

// "Type: MIT", the type verbatim.
QString typeLine(const OpenSourceModel &entry)
{
    return bodyLine(QT_TRANSLATE_NOOP("hb::settings::OpenSourceScene", "Type"), entry.type);
}

// Text wrapped at a width, kept laid out so that painting draws only the lines it needs.
class WrappedText {
public:
    void lay(const QString &text, const QFont &font, int width)
    {
        QString lines = text;
        // The layout breaks lines only at the Unicode line separator.
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout = std::make_unique<QTextLayout>(lines, font);
        QTextOption option(Qt::AlignLeading);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        qreal height = 0.0;
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0.0, height));
            height += line.height();
        }
        m_layout->endLayout();
        m_height = static_cast<int>(std::ceil(height));
        m_text = text;
    }

    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] const QString &text() const { return m_text; }

    void draw(QPainter &painter, QPointF origin, const QRect &clip) const
    {
        for (int index = 0; index < m_layout->lineCount(); ++index) {
            const QTextLine line = m_layout->lineAt(index);
            const qreal top = origin.y() + line.y();
            if (top > clip.bottom() + 1 || top + line.height() < clip.top()) {
                continue;
            }
            line.draw(&painter, origin);
        }
    }

private:
    std::unique_ptr<QTextLayout> m_layout;
    QString m_text;
    int m_height = 0;
};

// A section header: the entry's name in white on an accent capsule with continuous corners,
// centred, with room around it, on the page's background: pinned, it covers the text that scrolls
// under it.
class LicenseHeaderView : public QWidget {
public:
    LicenseHeaderView(QString name, QWidget *parent) : QWidget(parent), m_name(std::move(name))
    {
        setAccessibleName(m_name);
    }

    static int heightFor(const QFont &base) { return QFontMetrics(titleFont(base)).height() + 4 * spacing; }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        const QFont font = titleFont(this->font());
        const QFontMetrics metrics(font);
        const int available = std::max(0, width() - 4 * spacing);
        const QString shown = metrics.elidedText(m_name, Qt::ElideRight, available);
        const int capsuleWidth = metrics.horizontalAdvance(shown) + 2 * spacing;
        const int capsuleHeight = metrics.height() + 2 * spacing;
        const QRectF capsule((width() - capsuleWidth) / 2.0, spacing, capsuleWidth, capsuleHeight);
        painter.fillPath(shape::continuousRoundedRect(capsule, capsuleHeight / 2.0),
                         theme::platformColor(theme::PlatformColor::accent, palette()));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(capsule, Qt::AlignCenter, shown);
    }

private:
    QString m_name;
};

// A section body: the version line, the type line, a divider and the licence text, leading-aligned.
class LicenseBodyView : public QWidget {
public:
    LicenseBodyView(const OpenSourceModel &entry, QWidget *parent) : QWidget(parent), m_entry(entry) {}

    // Lays the texts out at `width` and gives the height they take.
    int lay(int width)
    {
        m_version.lay(versionLine(m_entry), font(), width);
        m_type.lay(typeLine(m_entry), font(), width);
        m_text.lay(m_entry.text, font(), width);
        return m_version.height() + stackSpacing + m_type.height() + stackSpacing + 1 + stackSpacing + m_text.height();
    }

    [[nodiscard]] QStringList lines() const { return {m_version.text(), m_type.text(), m_text.text()}; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect clip = event->rect();
        int top = 0;
        m_version.draw(painter, QPointF(0, top), clip);
        top += m_version.height() + stackSpacing;
        m_type.draw(painter, QPointF(0, top), clip);
        top += m_type.height() + stackSpacing;
        painter.fillRect(QRect(0, top, width(), 1), theme::platformColor(theme::PlatformColor::separator, palette()));
        top += 1 + stackSpacing;
        m_text.draw(painter, QPointF(0, top), clip);
    }

private:
    OpenSourceModel m_entry;
    WrappedText m_version;
    WrappedText m_type;
    WrappedText m_text;
};

// The scroll area pages and steps by itself but leaves Home and End alone; they go to the top and
// the bottom here, as on the catalog pages.
class LicenseScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if ((modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) &&
            (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
            QScrollBar &bar = *verticalScrollBar();
            if (event->key() == Qt::Key_Home) {
                bar.triggerAction(QAbstractSlider::SliderToMinimum);
            } else {
                // Sections reached at the bottom are built with their real height, which can
                // lengthen the list beyond its estimate; follow the end until it stays put.
                for (int pass = 0; pass < 8 && bar.value() != bar.maximum(); ++pass) {
                    bar.triggerAction(QAbstractSlider::SliderToMaximum);
                }
            }
            event->accept();
            return;
        }
        QScrollArea::keyPressEvent(event);
    }
};

}  // namespace

OpenSourceScene::OpenSourceScene(router::Navigator &navigator, defaults::UserDefaults &store,
                                 const LicenseSource &licenses, QWidget *parent)
    : QWidget(parent)
{
    m_header = new SettingsHeader(
        {"hb::settings::OpenSourceScene", QT_TRANSLATE_NOOP("hb::settings::OpenSourceScene", "Open Source")}, navigator,
        store, this);
    m_scrollArea = new LicenseScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setFocusPolicy(Qt::StrongFocus);
    m_stack = new LicenseStack(licenses(), *m_scrollArea);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_scrollArea, 1);
}

void OpenSourceScene::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // As on the other settings pages: when the focus went with the page this one replaced, the
    // scrolling list takes it, so the arrow and page keys scroll at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QWidget *focused = window()->focusWidget();  // the window's, also while it is not active
            if (isVisible() && (focused == nullptr || !focused->isVisible())) {
                m_scrollArea->setFocus(Qt::ActiveWindowFocusReason);
            }
        },
        Qt::QueuedConnection);
}

LicenseStack::LicenseStack(std::vector<OpenSourceModel> entries, QScrollArea &scrollArea)
    : m_scrollArea(scrollArea), m_entries(std::move(entries))
{
    m_slots.resize(m_entries.size());
    for (std::size_t index = 0; index < m_slots.size(); ++index) {
        m_slots[index].index = index;
    }
    m_scrollArea.setWidgetResizable(false);
    m_scrollArea.setWidget(this);
    m_scrollArea.viewport()->installEventFilter(this);
    connect(m_scrollArea.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(); });
    refresh();
}

std::size_t LicenseStack::builtCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot &slot) { return slot.header != nullptr; }));
}

QRect LicenseStack::sectionRect(std::size_t section) const
{
    const Slot &slot = m_slots.at(section);
    return {stackPadding, slot.top, std::max(0, width() - 2 * stackPadding),
            slot.headerHeight + stackSpacing + slot.bodyHeight};
}

QRect LicenseStack::headerRect(std::size_t section) const
{
    const Slot &slot = m_slots.at(section);
    return slot.header != nullptr ? slot.header->geometry() : QRect();
}

QStringList LicenseStack::bodyLines(std::size_t section) const
{
    const Slot &slot = m_slots.at(section);
    return slot.body != nullptr ? static_cast<const LicenseBodyView *>(slot.body)->lines() : QStringList();
}

int LicenseStack::estimatedBodyHeight(const OpenSourceModel &entry, int width) const
{
    // About how many lines the text wraps to, from the average character width; exact once built.
    const QFontMetrics metrics(font());
    const double perLine = std::max(1.0, static_cast<double>(width) / std::max(1, metrics.averageCharWidth()));
    int lines = 2;
    for (const QStringView paragraph : QStringView(entry.text).split(QLatin1Char('\n'))) {
        lines += std::max(1, static_cast<int>(std::ceil(static_cast<double>(paragraph.size()) / perLine)));
    }
    return lines * metrics.lineSpacing() + 2 * stackSpacing + 1 + stackSpacing;
}

void LicenseStack::build(Slot &slot)
{
    const OpenSourceModel &entry = m_entries[slot.index];
    slot.header = new LicenseHeaderView(entry.name, this);
    slot.body = new LicenseBodyView(entry, this);
    slot.headerHeight = LicenseHeaderView::heightFor(font());
    slot.bodyHeight = static_cast<LicenseBodyView *>(slot.body)->lay(std::max(1, m_width - 2 * stackPadding));
    slot.exact = true;
    slot.header->show();
    slot.body->show();
}

void LicenseStack::placeTops()
{
    int top = stackPadding;
    for (Slot &slot : m_slots) {
        slot.top = top;
        top += slot.headerHeight + stackSpacing + slot.bodyHeight + stackSpacing;
    }
}

void LicenseStack::refresh()
{
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    QScrollBar &bar = *m_scrollArea.verticalScrollBar();
    const int width = m_scrollArea.viewport()->width();
    const int viewHeight = m_scrollArea.viewport()->height();
    const int textWidth = std::max(1, width - 2 * stackPadding);
    if (width != m_width) {
        // A new width wraps every text anew: built sections exactly, the rest by estimate.
        m_width = width;
        for (Slot &slot : m_slots) {
            slot.headerHeight = LicenseHeaderView::heightFor(font());
            slot.bodyHeight = slot.body != nullptr ? static_cast<LicenseBodyView *>(slot.body)->lay(textWidth)
                                                   : estimatedBodyHeight(m_entries[slot.index], textWidth);
        }
    }
    placeTops();

    // Build what lies within half a screen of the visible area. Building a section above the top
    // changes its height from the estimate; the scroll position moves by the same amount, so what
    // is on screen stays put.
    int scrollTop = bar.value();
    for (int pass = 0; pass < 8; ++pass) {
        const int from = scrollTop - viewHeight / 2;
        const int to = scrollTop + viewHeight + viewHeight / 2;
        bool builtAny = false;
        int shift = 0;
        for (Slot &slot : m_slots) {
            const int bottom = slot.top + slot.headerHeight + stackSpacing + slot.bodyHeight;
            if (slot.header != nullptr || bottom < from || slot.top > to) {
                continue;
            }
            const int before = slot.headerHeight + slot.bodyHeight;
            build(slot);
            builtAny = true;
            if (bottom <= scrollTop) {
                shift += slot.headerHeight + slot.bodyHeight - before;
            }
        }
        if (!builtAny) {
            break;
        }
        placeTops();
        scrollTop += shift;
    }

    const int total = m_slots.empty() ? 2 * stackPadding
                                      : m_slots.back().top + m_slots.back().headerHeight + stackSpacing +
                                            m_slots.back().bodyHeight + stackPadding;
    resize(width, std::max(total, 0));
    bar.setValue(scrollTop);
    scrollTop = bar.value();

    for (const Slot &slot : m_slots) {
        if (slot.header == nullptr) {
            continue;
        }
        slot.body->setGeometry(stackPadding, slot.top + slot.headerHeight + stackSpacing, textWidth, slot.bodyHeight);
        // Pinned: at the top of the visible area while the section is there, until the next
        // section's header pushes it up and away.
        const int nextTop = slot.top + slot.headerHeight + stackSpacing + slot.bodyHeight + stackSpacing;
        const int pinned = std::clamp(scrollTop, slot.top, std::max(slot.top, nextTop - slot.headerHeight));
        slot.header->setGeometry(0, pinned, width, slot.headerHeight);
    }
    // Headers over every body, and the lower sections' headers over the upper ones they push.
    for (const Slot &slot : m_slots) {
        if (slot.header != nullptr) {
            slot.header->raise();
        }
    }
    m_refreshing = false;
}

bool LicenseStack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea.viewport() && event->type() == QEvent::Resize) {
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

bool LicenseStack::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        // "Version" and "Type" change with the language, and every line with the font.
        m_width = -1;
        refresh();
    }
    return handled;
}

}  // namespace hb::settings
