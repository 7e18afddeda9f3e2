/*
 * Maps each Symbol to its name and bundled SVG resource through one table, and turns that SVG into
 * icons. tintedSvg loads the file and writes the colour into its strokes, and into its fills for
 * the filled heart. symbolIcon parses that text once per symbol and colour into a renderer, wraps
 * it in an icon engine that draws the SVG at any size, and caches the icon.
 */
#include "toolkit/symbols/symbols.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <memory>
#include <utility>

namespace hb::symbols {

namespace {

struct SymbolFile {
    Symbol symbol;
    std::string_view name;
    const char *resource;
};

// Lucide's stroked icons (resources/icons/lucide, ISC licence); the filled heart is the outlined
// one with its fill set to the stroke colour.
constexpr std::array<SymbolFile, 6> symbolFiles = {{
    {Symbol::gear, "gear", ":/icons/lucide/settings.svg"},
    {Symbol::chevronBackward, "chevron.backward", ":/icons/lucide/chevron-left.svg"},
    {Symbol::chevronRight, "chevron.right", ":/icons/lucide/chevron-right.svg"},
    {Symbol::heart, "heart", ":/icons/lucide/heart.svg"},
    {Symbol::heartFill, "heart.fill", ":/icons/lucide/heart.svg"},
    {Symbol::squareAndArrowDown, "square.and.arrow.down", ":/icons/lucide/download.svg"},
}};

// Linear search of the table: every enumerator needs a row here, or lookup reaches Q_UNREACHABLE.
const SymbolFile &fileOf(Symbol symbol)
{
    for (const SymbolFile &file : symbolFiles) {
        if (file.symbol == symbol) {
            return file;
        }
    }
    Q_UNREACHABLE();
}

// Draws the SVG at whatever size the icon is asked for, so a symbol stays sharp at any scale.
class SvgIconEngine final : public QIconEngine {
public:
    // Clones of the engine share one parsed renderer through the shared pointer instead of parsing
    // the SVG again.
    explicit SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        painter->save();
        if (mode == QIcon::Disabled) {
            // A disabled icon is drawn at 40% of the painter's current opacity, in the same
            // colour.
            painter->setOpacity(painter->opacity() * 0.4);
        }
        m_renderer->render(painter, QRectF(rect));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The pixmap holds size × scale device pixels but reports its size in logical pixels, so
        // at scale 2 a 16×16 request gives 32×32 pixels painted through a 16×16 logical rect.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override { return size; }

    QIconEngine *clone() const override { return new SvgIconEngine(m_renderer); }

    QString key() const override { return QStringLiteral("huebloom-symbol"); }

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
};

// #RRGGBB without alpha; the alpha goes separately into the opacity attributes.
QString colorText(const QColor &color) { return color.name(QColor::HexRgb); }

}  // namespace

std::optional<Symbol> symbolNamed(std::string_view name)
{
    for (const SymbolFile &file : symbolFiles) {
        if (file.name == name) {
            return file.symbol;
        }
    }
    return std::nullopt;
}

std::string_view symbolName(Symbol symbol) { return fileOf(symbol).name; }

QByteArray tintedSvg(Symbol symbol, const QColor &color)
{
    QFile file(QString::fromLatin1(fileOf(symbol).resource));
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT_X(opened, "tintedSvg", "the symbol's SVG is missing from the resources");
    QString svg = QString::fromUtf8(file.readAll());

    const QString paint = colorText(color);
    QString stroke = QStringLiteral("stroke=\"%1\"").arg(paint);
    // Opacity is written only for translucent colours: alpha 128 adds a stroke-opacity of about
    // 0.5.
    if (color.alpha() < 255) {
        stroke += QStringLiteral(" stroke-opacity=\"%1\"").arg(color.alphaF());
    }
    // Only strokes written exactly as currentColor are recoloured; any other stroke in the file
    // keeps its own colour.
    svg.replace(QStringLiteral("stroke=\"currentColor\""), stroke);
    if (symbol == Symbol::heartFill) {
        QString fill = QStringLiteral("fill=\"%1\"").arg(paint);
        if (color.alpha() < 255) {
            fill += QStringLiteral(" fill-opacity=\"%1\"").arg(color.alphaF());
        }
        // Every fill="none" in the file takes the colour, which is what fills the outlined heart.
        svg.replace(QStringLiteral("fill=\"none\""), fill);
    }
    return svg.toUtf8();
}

QIcon symbolIcon(Symbol symbol, const QColor &color)
{
    static QHash<std::pair<int, QRgb>, QIcon> made;
    // Keyed on the full RGBA value, so one colour at two opacities makes two cached icons.
    const std::pair<int, QRgb> key{static_cast<int>(symbol), color.rgba()};
    const auto found = made.constFind(key);
    if (found != made.constEnd()) {
        return *found;
    }
    auto renderer = std::make_shared<QSvgRenderer>(tintedSvg(symbol, color));
    Q_ASSERT_X(renderer->isValid(), "symbolIcon", "the symbol's SVG does not parse");
    QIcon icon(new SvgIconEngine(std::move(renderer)));
    made.insert(key, icon);
    return icon;
}

}  // namespace hb::symbols
