#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>
#include <string_view>

namespace hb::symbols {

// The symbol images the screens use, named as the screens name them.
enum class Symbol {
    gear,
    chevronBackward,
    chevronRight,
    heart,
    heartFill,
    squareAndArrowDown,
};

// "gear", "chevron.backward", "chevron.right", "heart", "heart.fill", "square.and.arrow.down";
// any other name gives no value.
[[nodiscard]] std::optional<Symbol> symbolNamed(std::string_view name);
[[nodiscard]] std::string_view symbolName(Symbol symbol);

// The symbol drawn in `color`, scalable to any size. Made on first use for each symbol and colour
// and kept for the life of the process. Call again with the new colour when the palette changes.
// GUI thread only.
[[nodiscard]] QIcon symbolIcon(Symbol symbol, const QColor &color);

// The SVG text that symbolIcon draws: the vendored icon with its colour put in. Qt's SVG renderer
// draws "currentColor" as black, so the colour goes into the text itself.
[[nodiscard]] QByteArray tintedSvg(Symbol symbol, const QColor &color);

}  // namespace hb::symbols
