/*
 * Adapts a webgradients entry to the generic card. entryOf fills a CardEntry whose name, layer,
 * colour-text and view callbacks each capture the Gradients value by copy, so the entry needs
 * nothing else to rebuild them later. The card keeps the gradient to name it when asking for a
 * preview and to measure other entries with this card's layout.
 */
#include "browser/cards/g_gradient_card_view.h"

#include "browser/color_text/color_text.h"
#include "browser/gradient_views/gradient_wrappers.h"
#include "catalogs/chinese_names/chinese_names.h"

namespace hb::browser {
namespace {

CardEntry entryOf(Gradients gradient)
{
    CardEntry entry;
    entry.id = gradient.rawValue();
    entry.titleNumber = gradient.rawValue();
    entry.likes = app::settings::webgradientsLikes;
    // E.g. raw value 12 gives the toast container "GradientCardView12".
    entry.containerName = QStringLiteral("GradientCardView") + QString::number(gradient.rawValue());
    entry.englishName = [gradient] {
        const std::string_view name = gradient.name();
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    };
    entry.chineseName = [gradient] {
        const std::string_view name = chineseName(gradient);
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    };
    entry.makeLayer = [gradient] { return gradient.layer(); };
    entry.colorText = [gradient] { return QString::fromStdString(colorText(gradient)); };
    entry.makeGradientView = [gradient] { return new GGradientView(gradient); };
    return entry;
}

}  // namespace

GGradientCardView::GGradientCardView(Gradients gradient, CardServices services, defaults::AppStorage<double> itemWidth,
                                     QWidget *parent)
    : GradientCardView(entryOf(gradient), services, std::move(itemWidth), parent), m_gradient(gradient)
{
}

void GGradientCardView::openPreview() { emit previewGradientSelected(m_gradient); }

int GGradientCardView::heightForWidthShowing(Gradients other, int width) const
{
    // Builds a throwaway entry for `other`; only its texts are read for the measurement.
    return GradientCardView::heightForWidthShowing(entryOf(other), width);
}

}  // namespace hb::browser
