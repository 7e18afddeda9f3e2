#pragma once

#include <optional>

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
    void openPreview(Gradients entry) { CatalogListScene::openPreview(entry.rawValue()); }

protected:
    [[nodiscard]] QList<std::int64_t> shownEntries(bool onlyShowLikes, const app::LikesList &likes) const override;
    [[nodiscard]] QWidget *makeCell(std::int64_t rawValue) override;
    [[nodiscard]] QWidget *makePreview(std::int64_t rawValue) override;
    [[nodiscard]] QList<std::int64_t> tallestCardCandidates() const override;
};

// The uiGradients catalog (raw values 0 to 381), filtered by the `uigradientsLikes` list.
class ShufflehueListScene : public CatalogListScene {
    Q_OBJECT

public:
    explicit ShufflehueListScene(SceneEnvironment environment, QWidget *parent = nullptr);

    [[nodiscard]] std::optional<UIGradient> previewGradient() const;
    void openPreview(UIGradient entry) { CatalogListScene::openPreview(entry.rawValue()); }

protected:
    [[nodiscard]] QList<std::int64_t> shownEntries(bool onlyShowLikes, const app::LikesList &likes) const override;
    [[nodiscard]] QWidget *makeCell(std::int64_t rawValue) override;
    [[nodiscard]] QWidget *makePreview(std::int64_t rawValue) override;
    [[nodiscard]] QList<std::int64_t> tallestCardCandidates() const override;
};

}  // namespace hb::browser
