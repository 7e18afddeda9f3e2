/*
 * Turns a UIGradient into the CardEntry that the shared GradientCardView draws and acts on, and
 * keeps the gradient itself so that a tap can emit it for the preview. Each entry field is either
 * a plain value or a closure over the gradient that is run only when the base class needs that
 * piece.
 */
#include "browser/cards/r_gradient_card_view.h"

#include "browser/color_text/color_text.h"
#include "browser/gradient_views/gradient_wrappers.h"
#include "browser/gradient_views/render_layer.h"
#include "catalogs/chinese_names/chinese_names.h"

namespace hb::browser {
namespace {

CardEntry entryOf(UIGradient gradient)
{
    CardEntry entry;
    entry.id = gradient.rawValue();
    // The title counts from one, so a gradient with raw value 0 is shown as "No. 1".
    entry.titleNumber = gradient.rawValue() + 1;
    entry.likes = app::settings::uigradientsLikes;
    // Raw value 5 gives "RGradientCardView5", so each gradient's toast container gets its own
    // name.
    entry.containerName = QStringLiteral("RGradientCardView") + QString::number(gradient.rawValue());
    entry.englishName = [gradient] { return QString::fromStdString(gradient.data().name); };
    entry.chineseName = [gradient] {
        const std::string english = gradient.data().name;
        // No entry in the table: the English name, which the display name then shows alone.
        const std::optional<std::string_view> chinese = uiGradientsChineseName(english);
        return chinese ? QString::fromUtf8(chinese->data(), static_cast<qsizetype>(chinese->size()))
                       : QString::fromStdString(english);
    };
    entry.makeLayer = [gradient] { return renderLayer(gradient); };
    entry.colorText = [gradient] { return QString::fromStdString(colorText(gradient)); };
    entry.makeGradientView = [gradient] { return new RGradientView(gradient); };
    return entry;
}

}  // namespace

RGradientCardView::RGradientCardView(UIGradient gradient, CardServices services, defaults::AppStorage<double> itemWidth,
                                     QWidget *parent)
    : GradientCardView(entryOf(gradient), services, std::move(itemWidth), parent), m_gradient(gradient)
{
}

// The preview itself is left to whatever is connected to this signal.
void RGradientCardView::openPreview() { emit previewGradientSelected(m_gradient); }

int RGradientCardView::heightForWidthShowing(UIGradient other, int width) const
{
    // Only an entry is built for `other`, not a whole card, so a grid can measure any gradient's
    // row cheaply.
    return GradientCardView::heightForWidthShowing(entryOf(other), width);
}

}  // namespace hb::browser
