/*
 * Both catalog screens turn CatalogListScene's raw values into their own catalog's entries. The
 * shown list comes from the catalog's filter, each grid cell is a card of its entry, and each
 * preview is a full-size gradient view. Card heights come from one hidden card per scene that is
 * pointed at each entry in turn.
 */
#include "browser/catalog_screens/list_scenes.h"

#include "browser/cards/g_gradient_card_view.h"
#include "browser/cards/r_gradient_card_view.h"
#include "browser/gradient_views/gradient_wrappers.h"
#include "browser/shown_entries/shown_entries.h"
#include "stored_settings/stored_settings.h"

namespace hb::browser {

namespace {

// Keeps the entries' order, which is the order the grid shows them in.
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

}  // namespace

// start() runs here and not in the base constructor: only once this object is built do the
// shownEntries, makeCell and cardHeightForWidth calls it triggers reach these overrides.
GradientListScene::GradientListScene(SceneEnvironment environment, QWidget *parent)
    : CatalogListScene(environment, app::settings::webgradientsLikes.bind(environment.store), parent)
{
    start();
}

// Empty while no preview is open; otherwise the entry for the open preview's raw value.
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
    // The raw value comes from the grid's items, which shownEntries filled from real entries, so
    // the lookup finds one.
    auto *card = new GGradientCardView(*Gradients::fromRawValue(rawValue),
                                       CardServices::standard(environment().store, environment().analytics),
                                       app::settings::itemWidth.bind(environment().store));
    // A click on the card's preview goes through the entry overload, which passes the raw value
    // on; the entry already open is left as it is.
    connect(card, &GGradientCardView::previewGradientSelected, this,
            [this](Gradients gradient) { openPreview(gradient); });
    return card;
}

int GradientListScene::cardHeightForWidth(std::int64_t rawValue, int width)
{
    const Gradients entry = *Gradients::fromRawValue(rawValue);
    // Built for the first entry measured and reused for every later entry and width, so measuring
    // a row builds no widgets.
    if (!m_measuringCard) {
        m_measuringCard = std::make_unique<GGradientCardView>(
            entry, CardServices::standard(environment().store, environment().analytics),
            app::settings::itemWidth.bind(environment().store));
    }
    // The cards in the grid take the page's font.
    m_measuringCard->setFont(font());
    // The card is never shown, so nothing else polishes it, and its style must be in place before
    // its texts are measured.
    m_measuringCard->ensurePolished();
    return m_measuringCard->heightForWidthShowing(entry, width);
}

QWidget *GradientListScene::makePreview(std::int64_t rawValue)
{
    // Built without a parent; openPreview makes the scene its parent and sizes it to the page.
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
    auto *card = new RGradientCardView(*UIGradient::fromRawValue(rawValue),
                                       CardServices::standard(environment().store, environment().analytics),
                                       app::settings::itemWidth.bind(environment().store));
    connect(card, &RGradientCardView::previewGradientSelected, this,
            [this](UIGradient gradient) { openPreview(gradient); });
    return card;
}

int ShufflehueListScene::cardHeightForWidth(std::int64_t rawValue, int width)
{
    const UIGradient entry = *UIGradient::fromRawValue(rawValue);
    if (!m_measuringCard) {
        m_measuringCard = std::make_unique<RGradientCardView>(
            entry, CardServices::standard(environment().store, environment().analytics),
            app::settings::itemWidth.bind(environment().store));
    }
    // Set on every call because the card is not in the page's widget tree. A font change clears
    // the height cache, and the next measurement comes back through here.
    m_measuringCard->setFont(font());
    m_measuringCard->ensurePolished();
    return m_measuringCard->heightForWidthShowing(entry, width);
}

QWidget *ShufflehueListScene::makePreview(std::int64_t rawValue)
{
    return new RGradientView(*UIGradient::fromRawValue(rawValue));
}

}  // namespace hb::browser
