#include "browser/cards/gradient_card_view.h"

#include "browser/toasts/container_configuration.h"
#include "drawing/render/image_context.h"
#include "drawing/shape/continuous_rounded_rect.h"
#include "platform/analytics/analytics.h"
#include "platform/application/application.h"
#include "platform/pasteboard/pasteboard.h"
#include "platform/photos/photo_library.h"
#include "stored_settings/app_constants.h"
#include "stored_settings/effective_locale.h"
#include "stored_settings/haptic_feedback.h"
#include "toolkit/overlay/overlay_manager.h"
#include "toolkit/screen/main_screen.h"
#include "toolkit/symbols/symbols.h"
#include "toolkit/theme/palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace hb::browser {
namespace {

// The framework's default spacing between the rows and the items of a row.
constexpr int defaultSpacing = 8;
// The title row's text style against the body's (20 and 17 points on the platform the look comes
// from).
constexpr double title3Scale = 20.0 / 17.0;
constexpr double outlineWidth = 0.5;
// Between the gradient square and its focus ring; the ring and the gap fit in the rows' spacing.
constexpr double focusRingGap = 1.5;

constexpr double toastHeight = 60.0;
constexpr double failureToastHeight = 200.0;

QString translated(const char *key) { return QCoreApplication::translate(GradientCardView::translationContext, key); }

// Draws the view it is set on through a rounded rectangle with continuous corners, with smooth
// edges at any pixel ratio (a widget mask would cut whole pixels). Qt keeps an effect's source
// pixmap only for graphics items, not for widgets, so every paint asks the view for its pixels again
// and fills the rounded path with them.
class ContinuousCornersEffect final : public QGraphicsEffect {
public:
    ContinuousCornersEffect(double radius, QObject *parent) : QGraphicsEffect(parent), m_radius(radius) {}

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) {
            return;
        }
        QBrush texture(pixmap);
        texture.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(texture);
        painter->drawPath(
            shape::continuousRoundedRect(QRectF(QPointF(offset), pixmap.deviceIndependentSize()), m_radius));
        painter->restore();
    }

private:
    double m_radius;
};

// The gradient square: as high as it is wide, clipped to continuous corners, the entry's gradient
// view filling it. A single tap on it opens the preview, and so do Enter and Space while it has the
// focus, as on a button. The card draws its focus ring, outside it, since the gradient covers it.
class GradientSquare final : public QWidget {
public:
    GradientSquare(QWidget *gradientView, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_gradientView(gradientView), m_onTap(std::move(onTap))
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setFocusPolicy(Qt::StrongFocus);
        if (m_gradientView != nullptr) {
            m_gradientView->setParent(this);
            // Taps belong to the square.
            m_gradientView->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_gradientView->setGraphicsEffect(new ContinuousCornersEffect(app::standardCornerRadius, m_gradientView));
        }
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {200, 200}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The focus ring shows while the focus came from the keyboard, or came back to the square
    // after it had come from the keyboard (the preview closing), as desktop controls do.
    bool showsFocusRing() const { return hasFocus() && m_focusFromKeyboard; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()) {
            m_focusFromKeyboard = true;
            event->accept();
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        switch (event->reason()) {
        case Qt::MouseFocusReason:
            m_focusFromKeyboard = false;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_focusFromKeyboard = true;
            break;
        default:
            break;  // the window coming back, the focus handed back: the ring stays as it was
        }
        QWidget::focusInEvent(event);
        parentWidget()->update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        parentWidget()->update();
    }

    void resizeEvent(QResizeEvent * /*event*/) override
    {
        if (m_gradientView != nullptr) {
            m_gradientView->setGeometry(rect());
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool tapped =
            m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (tapped) {
            m_onTap();
        }
    }

private:
    QWidget *m_gradientView;
    std::function<void()> m_onTap;
    bool m_pressed = false;
    bool m_focusFromKeyboard = false;
};

QToolButton *symbolButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CardServices CardServices::standard(defaults::UserDefaults &store, analytics::Analytics &analytics)
{
    return {&store, &analytics, &photos::PhotoLibrary::shared(), &application::Application::shared()};
}

GradientCardView::GradientCardView(CardEntry entry, CardServices services, defaults::AppStorage<double> itemWidth,
                                   QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_services(services), m_itemWidth(std::move(itemWidth)),
      m_likes(m_entry.likes.bind(*m_services.store)),
      m_selectedLocale(app::settings::selectedLocale.bind(*m_services.store))
{
    assert(m_services.store && m_services.analytics && m_services.photoLibrary && m_services.application &&
           "a card needs every service");
    assert(m_entry.englishName && m_entry.chineseName && m_entry.makeLayer && m_entry.colorText &&
           "a card needs its entry's names, layer and colour text");

    auto *column = new QVBoxLayout(this);
    const int padding = static_cast<int>(app::standardSpacing);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(defaultSpacing);

    // Title row, in the title-3 style throughout, its buttons included.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(defaultSpacing);
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    m_likeButton = symbolButton(this);
    m_saveButton = symbolButton(this);
    titleRow->addWidget(m_title, 1, Qt::AlignVCenter);
    titleRow->addWidget(m_likeButton, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_saveButton, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    m_square = new GradientSquare(
        m_entry.makeGradientView ? m_entry.makeGradientView() : nullptr, [this] { openPreview(); }, this);
    column->addWidget(m_square);

    auto *colorRow = new QHBoxLayout;
    colorRow->setSpacing(defaultSpacing);
    m_colorText = new QLabel(this);
    m_colorText->setTextFormat(Qt::PlainText);
    m_colorText->setWordWrap(true);
    m_copyButton = new QPushButton(this);
    m_copyButton->setFlat(true);
    m_copyButton->setCursor(Qt::PointingHandCursor);
    colorRow->addWidget(m_colorText, 1, Qt::AlignVCenter);
    colorRow->addWidget(m_copyButton, 0, Qt::AlignVCenter);
    column->addLayout(colorRow);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(m_likeButton, &QToolButton::clicked, this, &GradientCardView::toggleLike);
    connect(m_saveButton, &QToolButton::clicked, this, &GradientCardView::saveGradientImage);
    connect(m_copyButton, &QPushButton::clicked, this, &GradientCardView::copyColorText);
    m_likes.onChange(this, [this](const app::LikesList &) { refreshHeart(); });
    m_selectedLocale.onChange(this, [this](const app::LocaleConstants &) { refreshTitle(); });

    m_colorText->setText(m_entry.colorText());
    applyTitleFont();
    retranslate();
    recolor();
}

GradientCardView::~GradientCardView() = default;

namespace {

// The height a word-wrapping plain-text label takes showing `text` in `width`, worked out as the
// label does: the text's wrapped lines in its font, inside its margins.
int wrappedLabelHeight(const QLabel &label, const QString &text, int width)
{
    const QMargins margins = label.contentsMargins();
    const int extra = 2 * label.margin();
    const Qt::Alignment alignment =
        QStyle::visualAlignment(label.layoutDirection(), label.alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const int flags = static_cast<int>(alignment.toInt()) | Qt::TextWordWrap;
    const int textWidth = std::max(label.minimumWidth(), width) - extra - margins.left() - margins.right();
    const QRect bounds = label.fontMetrics().boundingRect(0, 0, textWidth, 2000, flags, text);
    const int height = bounds.height() + extra + margins.top() + margins.bottom();
    return std::clamp(height, label.minimumHeight(), label.maximumHeight());
}

// The height of a row of the card showing `text` in its label: the label takes the width the
// others leave it, at their own sizes, and the row is as high as the tallest of them.
int rowHeightShowing(const QLayout &row, const QLabel &label, const QString &text, int width)
{
    int labelWidth = width;
    int tallest = 0;
    int shown = 0;
    for (int index = 0; index < row.count(); ++index) {
        QLayoutItem *item = row.itemAt(index);
        if (item->isEmpty()) {
            continue;
        }
        if (shown++ > 0) {
            labelWidth -= row.spacing();
        }
        if (item->widget() != &label) {
            const QSize size = item->sizeHint();
            labelWidth -= size.width();
            tallest = std::max(tallest, size.height());
        }
    }
    return std::max(tallest, wrappedLabelHeight(label, text, labelWidth));
}

QString displayNameOf(const CardEntry &entry, const app::LocaleConstants &locale)
{
    const QString english = entry.englishName();
    if (app::effectiveLocaleIdentifier(locale) != QLatin1String("zh_CN")) {
        return english;
    }
    const QString chinese = entry.chineseName();
    // Canonically equivalent texts are the same name.
    if (chinese.normalized(QString::NormalizationForm_C) == english.normalized(QString::NormalizationForm_C)) {
        return english;
    }
    return english + QLatin1Char('(') + chinese + QLatin1Char(')');
}

}  // namespace

QString GradientCardView::displayName() const { return displayNameOf(m_entry, m_selectedLocale.value()); }

QString GradientCardView::titleText() const { return titleTextOf(m_entry); }

QString GradientCardView::titleTextOf(const CardEntry &entry) const
{
    QString number = translated(QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "No. %lld  "));
    number.replace(QLatin1String("%lld"), QString::number(entry.titleNumber));
    return number + displayNameOf(entry, m_selectedLocale.value());
}

int GradientCardView::heightForWidthShowing(const CardEntry &entry, int width) const
{
    // Worked out from the layout's parts and the two texts' wrapped lines, with no text set on a
    // label and no layout run: a grid measures many cards at each new width.
    const QLayout *column = layout();
    const QMargins margins = column->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    int shown = 0;
    for (int index = 0; index < column->count(); ++index) {
        QLayoutItem *item = column->itemAt(index);
        if (item->isEmpty()) {
            continue;
        }
        if (shown++ > 0) {
            height += column->spacing();
        }
        const QLayout *row = item->layout();
        if (row != nullptr && row->indexOf(m_title) >= 0) {
            height += rowHeightShowing(*row, *m_title, titleTextOf(entry), inner);
        } else if (row != nullptr && row->indexOf(m_colorText) >= 0) {
            height += rowHeightShowing(*row, *m_colorText, entry.colorText(), inner);
        } else {
            height += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
        }
    }
    return height;
}

QString GradientCardView::colorTextShown() const { return m_colorText->text(); }

bool GradientCardView::isLiked() const
{
    const app::LikesList likes = m_likes.value();
    return std::find(likes.begin(), likes.end(), m_entry.id) != likes.end();
}

void GradientCardView::toggleLike()
{
    app::LikesList likes = m_likes.value();
    if (std::find(likes.begin(), likes.end(), m_entry.id) != likes.end()) {
        std::erase(likes, m_entry.id);
    } else {
        // Newest first. Appended and rotated to the front rather than inserted at begin(): GCC 12's
        // release build reads that insert into a possibly empty list as a null dereference.
        likes.push_back(m_entry.id);
        std::rotate(likes.begin(), likes.end() - 1, likes.end());
    }
    m_likes.set(likes);
    app::playTapHaptic(*m_services.store);
    // What the store holds now, read back.
    logSelectItem("Like", isLiked());
}

void GradientCardView::copyColorText()
{
    pasteboard::Pasteboard::general().setString(m_entry.colorText());
    showToast(toastHeight, {translationContext, QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "Copied")},
              theme::PlatformColor::green);
    app::playTapHaptic(*m_services.store);
    logSelectItem("Copy", m_entry.id);
}

void GradientCardView::saveGradientImage()
{
    std::optional<render::Image> image;
    {
        const std::shared_ptr<graphics::Layer> layer = m_entry.makeLayer();
        if (layer) {
            image = renderGradientImage(*layer, app::usableItemWidth(m_itemWidth.value()));
        }
    }
    // The card may be gone when the library answers (its grid scrolled on): the haptic still
    // plays, while the toast had only the card's own container to go to.
    const QPointer<GradientCardView> self(this);
    defaults::UserDefaults *store = m_services.store;
    saveToPhotoLibrary(*m_services.photoLibrary, *m_services.application, std::move(image),
                       [self, store](std::optional<ReportedError> error, bool failed) {
                           if (self) {
                               self->handleSaveResult(std::move(error), failed);
                           } else {
                               app::playHapticIfEnabled(*store, failed ? haptics::Feedback::errorNotification
                                                                       : haptics::Feedback::successNotification);
                           }
                       });
    logSelectItem("DownloadImage", m_entry.id);
}

std::optional<render::Image> GradientCardView::renderGradientImage(graphics::Layer &layer, double w)
{
    const graphics::Rect square{{0.0, 0.0}, {w, w}};
    layer.setFrame(square);
    for (const std::shared_ptr<graphics::Layer> &sublayer : layer.sublayers()) {
        sublayer->setFrame(square);
    }
    render::ImageContext context(layer.bounds().size,
                                 layer.isOpaque() ? render::ContextOpacity::opaque : render::ContextOpacity::withAlpha,
                                 screen::mainScreenScale());
    std::optional<render::Image> image;
    if (context.hasCurrentContext()) {
        context.draw(layer);
        image = context.takeImage();
    }
    context.end();
    return image;
}

void GradientCardView::handleSaveResult(std::optional<ReportedError> error, bool failed)
{
    if (failed) {
        // The description is looked up as a key, so it shows as it is unless the table has it.
        const QString description = error ? error->localizedDescription() : QString();
        showToast(failureToastHeight, {translationContext, description.toUtf8()}, theme::PlatformColor::pink);
        app::playHapticIfEnabled(*m_services.store, haptics::Feedback::errorNotification);
        return;
    }
    showToast(toastHeight, {translationContext, QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "Save success")},
              theme::PlatformColor::green);
    app::playHapticIfEnabled(*m_services.store, haptics::Feedback::successNotification);
}

int GradientCardView::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize GradientCardView::sizeHint() const
{
    const int width = 360;
    return {width, heightForWidth(width)};
}

void GradientCardView::attachToastContainer()
{
    overlay::OverlayManager &manager = overlay::OverlayManager::fromEnvironment(this);
    if (m_container && m_containerManager == &manager) {
        return;
    }
    delete m_container.data();
    m_container =
        manager.attachContainer(this, m_entry.containerName, std::make_shared<ContainerConfigurationForQueueMessage>());
    m_containerManager = &manager;
}

void GradientCardView::showToast(double height, LocalizedStringKey text, theme::PlatformColor textColor)
{
    attachToastContainer();
    overlay::OverlayManager::fromEnvironment(this).show(
        std::make_unique<Message>(height, theme::PlatformColor::systemBackground, std::move(text), textColor),
        m_entry.containerName, overlay::Animation::platformDefault);
}

void GradientCardView::logSelectItem(const char *itemName, std::variant<std::int64_t, bool> value)
{
    analytics::Parameters parameters;
    parameters.emplace(QStringLiteral("item_name"), QString::fromLatin1(itemName));
    std::visit([&parameters](auto given) { parameters.emplace(QStringLiteral("value"), given); }, value);
    m_services.analytics->logEvent(QStringLiteral("select_item"), parameters);
}

void GradientCardView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    drawOutline(painter);

    // The square's focus ring, in the gap around it: the gradient covers the square itself.
    if (static_cast<const GradientSquare *>(m_square)->showsFocusRing()) {
        const QPen ring = theme::focusRingPen(palette());
        const double offset = focusRingGap + ring.widthF() / 2.0;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(ring);
        painter.drawPath(
            shape::continuousRoundedRect(QRectF(m_square->geometry()).adjusted(-offset, -offset, offset, offset),
                                         app::standardCornerRadius + offset));
    }
}

void GradientCardView::drawOutline(QPainter &painter) const
{
    const QColor color = theme::platformColor(theme::PlatformColor::separator, palette());
    const auto stroke = [&color](QPainter &target, const QRectF &area) {
        target.setRenderHint(QPainter::Antialiasing);
        QPen pen(color, outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10.0);
        target.setPen(pen);
        target.setBrush(Qt::NoBrush);
        // A stroked shape's line is centred on its outline, half of it outside the card; a widget
        // cannot draw outside itself, so the outline moves in by half the line to keep all of it.
        const double half = outlineWidth / 2.0;
        target.drawPath(
            shape::continuousRoundedRect(area.adjusted(half, half, -half, -half), app::standardCornerRadius));
    };
    // Stroking the whole outline on every paint costs more than the rest of the card (Qt's raster
    // engine spreads the stroke's spans over its thread pool). It is stroked once, around a square
    // just large enough for its corners, and drawn in pieces: the corners as they are, each edge
    // stretched from the straight pixel between them.
    constexpr int corner = static_cast<int>(2.0 * app::standardCornerRadius) + 2;
    constexpr int side = 2 * corner + 1;
    const int w = width();
    const int h = height();
    if (w < side || h < side) {
        painter.save();
        stroke(painter, QRectF(rect()));
        painter.restore();
        return;
    }
    const double ratio = devicePixelRatioF();
    const QString key =
        QStringLiteral("hb-card-outline-%1@%2-%3").arg(side).arg(ratio).arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap outline;
    if (!QPixmapCache::find(key, &outline)) {
        outline = QPixmap(QSize(side, side) * ratio);
        outline.setDevicePixelRatio(ratio);
        outline.fill(Qt::transparent);
        QPainter square(&outline);
        stroke(square, QRectF(0, 0, side, side));
        square.end();
        QPixmapCache::insert(key, outline);
    }
    const auto piece = [&painter, &outline, ratio](QRect target, QRect source) {
        painter.drawPixmap(
            QRectF(target), outline,
            QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio));
    };
    const int far = corner + 1;
    piece({0, 0, corner, corner}, {0, 0, corner, corner});
    piece({corner, 0, w - 2 * corner, corner}, {corner, 0, 1, corner});
    piece({w - corner, 0, corner, corner}, {far, 0, corner, corner});
    piece({0, corner, corner, h - 2 * corner}, {0, corner, corner, 1});
    piece({w - corner, corner, corner, h - 2 * corner}, {far, corner, corner, 1});
    piece({0, h - corner, corner, corner}, {0, far, corner, corner});
    piece({corner, h - corner, w - 2 * corner, corner}, {corner, far, 1, corner});
    piece({w - corner, h - corner, corner, corner}, {far, far, corner, corner});
}

void GradientCardView::showEvent(QShowEvent *event)
{
    attachToastContainer();
    QWidget::showEvent(event);
}

void GradientCardView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        recolor();
    } else if (event->type() == QEvent::FontChange) {
        // A new language may bring a new font family (for Han glyphs): the title row follows.
        applyTitleFont();
        recolor();
    }
    QWidget::changeEvent(event);
}

void GradientCardView::applyTitleFont()
{
    QFont titleFont = font();
    if (titleFont.pointSizeF() > 0) {
        titleFont.setPointSizeF(titleFont.pointSizeF() * title3Scale);
    }
    for (QWidget *widget : std::initializer_list<QWidget *>{m_title, m_likeButton, m_saveButton}) {
        widget->setFont(titleFont);
    }
}

void GradientCardView::refreshTitle()
{
    const QString text = titleText();
    m_title->setText(text);
    setAccessibleName(text);
}

void GradientCardView::refreshHeart()
{
    const bool liked = isLiked();
    m_likeButton->setIcon(symbols::symbolIcon(liked ? symbols::Symbol::heartFill : symbols::Symbol::heart,
                                              theme::platformColor(theme::PlatformColor::red, palette())));
    m_likeButton->setAccessibleName(translated(liked ? QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "Unlike")
                                                     : QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "Like")));
}

void GradientCardView::retranslate()
{
    refreshTitle();
    refreshHeart();
    m_copyButton->setText(translated(QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "Copy")));
    m_saveButton->setAccessibleName(translated(QT_TRANSLATE_NOOP("hb::browser::GradientCardView", "Save image")));
}

void GradientCardView::recolor()
{
    const QColor label = theme::platformColor(theme::PlatformColor::label, palette());
    const int side = QFontMetrics(m_likeButton->font()).height();
    for (QToolButton *button : {m_likeButton, m_saveButton}) {
        button->setIconSize(QSize(side, side));
    }
    m_saveButton->setIcon(symbols::symbolIcon(symbols::Symbol::squareAndArrowDown, label));
    QPalette copyPalette = m_copyButton->palette();
    copyPalette.setColor(QPalette::ButtonText, label);
    m_copyButton->setPalette(copyPalette);
    refreshHeart();
    update();
}

}  // namespace hb::browser
