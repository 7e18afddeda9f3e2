#include "browser/catalog_screens/list_scenes.h"

#include "browser/cards/g_gradient_card_view.h"
#include "browser/cards/r_gradient_card_view.h"
#include "browser/color_text/color_text.h"
#include "browser/gradient_views/gradient_wrappers.h"
#include "browser/shown_entries/shown_entries.h"
#include "catalogs/translations/chinese_names.h"
#include "stored_settings/stored_settings.h"

#include <algorithm>
#include <functional>
#include <string>

namespace hb::browser {

namespace {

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

// The raw values of the entries with the largest `size` of something, a few of each measure: the
// candidates for the tallest card.
template <typename Catalog>
QList<std::int64_t> largestBy(const Catalog &catalog, const std::vector<std::function<std::size_t(
                                                           typename Catalog::value_type)>> &measures)
{
    constexpr std::size_t perMeasure = 3;
    QList<std::int64_t> chosen;
    for (const auto &measure : measures) {
        std::vector<typename Catalog::value_type> entries(std::begin(catalog), std::end(catalog));
        std::stable_sort(entries.begin(), entries.end(),
                         [&measure](const auto &a, const auto &b) { return measure(a) > measure(b); });
        for (std::size_t index = 0; index < std::min(perMeasure, entries.size()); ++index) {
            const auto rawValue = static_cast<std::int64_t>(entries[index].rawValue());
            if (!chosen.contains(rawValue)) {
                chosen.append(rawValue);
            }
        }
    }
    return chosen;
}

}  // namespace

GradientListScene::GradientListScene(SceneEnvironment environment, QWidget *parent)
    : CatalogListScene(environment, app::settings::webgradientsLikes.bind(environment.store), parent)
{
    start();
}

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
    auto *card = new GGradientCardView(*Gradients::fromRawValue(rawValue),
                                       CardServices::standard(environment().store, environment().analytics),
                                       app::settings::itemWidth.bind(environment().store));
    connect(card, &GGradientCardView::previewGradientSelected, this,
            [this](Gradients gradient) { openPreview(gradient); });
    return card;
}

QList<std::int64_t> GradientListScene::tallestCardCandidates() const
{
    // Made once: the catalog is fixed.
    static const QList<std::int64_t> candidates = largestBy(
        Gradients::allCases(),
        {[](Gradients entry) { return colorText(entry).size(); },
         [](Gradients entry) { return entry.name().size() + chineseName(entry).size(); }});
    return candidates;
}

QWidget *GradientListScene::makePreview(std::int64_t rawValue)
{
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

QList<std::int64_t> ShufflehueListScene::tallestCardCandidates() const
{
    static const QList<std::int64_t> candidates = largestBy(
        UIGradient::allCases(),
        {[](UIGradient entry) { return colorText(entry).size(); },
         [](UIGradient entry) {
             const std::string name = entry.data().name;
             return name.size() + uiGradientsChineseName(name).value_or(std::string_view()).size();
         }});
    return candidates;
}

QWidget *ShufflehueListScene::makePreview(std::int64_t rawValue)
{
    return new RGradientView(*UIGradient::fromRawValue(rawValue));
}

}  // namespace hb::browser
