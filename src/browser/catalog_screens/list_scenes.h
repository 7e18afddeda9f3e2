/*
 * Declares the two concrete catalog screens. Each one fills CatalogListScene's raw-value hooks
 * from a single catalog and adds entry-typed wrappers for the preview.
 */
#pragma once

#include <memory>
#include <optional>

#include "browser/cards/g_gradient_card_view.h"
#include "browser/cards/r_gradient_card_view.h"
#include "browser/catalog_screens/catalog_list_scene.h"
#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"

namespace hb::browser {

// The webgradients catalog (raw values 1 to 180), filtered by the `webgradientsLikes` list.
class GradientListScene : public CatalogListScene {
    Q_OBJECT

public:
    explicit GradientListScene(SceneEnvironment environment, QWidget *parent = nullptr);

    [[nodiscard]] std::optional<Gradients> previewGradient() const;
    // Passes only the raw value on; previewGradient() later rebuilds the entry from it.
    void openPreview(Gradients entry) { CatalogListScene::openPreview(entry.rawValue()); }

protected:
    // The raw values of the entries to show, from the catalog's filter and the stored likes list.
    [[nodiscard]] QList<std::int64_t> shownEntries(bool onlyShowLikes, const app::LikesList &likes) const override;
    [[nodiscard]] QWidget *makeCell(std::int64_t rawValue) override;
    [[nodiscard]] QWidget *makePreview(std::int64_t rawValue) override;
    [[nodiscard]] int cardHeightForWidth(std::int64_t rawValue, int width) override;

private:
    // A card never shown, that measures every other entry's card from its texts.
    std::unique_ptr<GGradientCardView> m_measuringCard;
};

// The uiGradients catalog (raw values 0 to 381), filtered by the `uigradientsLikes` list.
class ShufflehueListScene : public CatalogListScene {
    Q_OBJECT

public:
    explicit ShufflehueListScene(SceneEnvironment environment, QWidget *parent = nullptr);

    // Empty while no preview is open.
    [[nodiscard]] std::optional<UIGradient> previewGradient() const;
    void openPreview(UIGradient entry) { CatalogListScene::openPreview(entry.rawValue()); }

protected:
    [[nodiscard]] QList<std::int64_t> shownEntries(bool onlyShowLikes, const app::LikesList &likes) const override;
    [[nodiscard]] QWidget *makeCell(std::int64_t rawValue) override;
    [[nodiscard]] QWidget *makePreview(std::int64_t rawValue) override;
    [[nodiscard]] int cardHeightForWidth(std::int64_t rawValue, int width) override;

private:
    // Does the same job as the webgradients screen's measuring card. It is built for the first
    // entry measured, reused for all the others, and lives as long as the scene.
    std::unique_ptr<RGradientCardView> m_measuringCard;
};

}  // namespace hb::browser
