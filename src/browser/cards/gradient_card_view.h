#pragma once

#include "browser/save_image/save_to_photo_library.h"
#include "browser/toasts/message.h"
#include "drawing/graphics/layer.h"
#include "drawing/render/image.h"
#include "platform/defaults/app_storage.h"
#include "stored_settings/likes_list.h"
#include "stored_settings/stored_settings.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QLabel;
class QPushButton;
class QPainter;
class QToolButton;

namespace hb::analytics {
class Analytics;
}
namespace hb::application {
class Application;
}
namespace hb::overlay {
class OverlayContainer;
class OverlayManager;
}  // namespace hb::overlay
namespace hb::photos {
class PhotoLibrary;
}

namespace hb::browser {

// What a card reaches outside itself. All of it outlives every card.
struct CardServices {
    defaults::UserDefaults *store = nullptr;
    analytics::Analytics *analytics = nullptr;
    // Where saves go and who opens the settings page when access is refused.
    photos::PhotoLibrary *photoLibrary = nullptr;
    application::Application *application = nullptr;

    // The store and the analytics service given, with the process's photo library and application.
    static CardServices standard(defaults::UserDefaults &store, analytics::Analytics &analytics);
};

// What sets the cards of the two catalogs apart.
struct CardEntry {
    // The entry's identity: likes, the container's name and the events' "value".
    std::int64_t id = 0;
    // The number in the title.
    std::int64_t titleNumber = 0;
    app::Setting<app::LikesList> likes;
    QString containerName;
    // UTF-8 names; the Chinese one equals the English one where there is none.
    std::function<QString()> englishName;
    std::function<QString()> chineseName;
    // A fresh, unsized layer tree for saving, on every call; none means there is no image to save.
    std::function<std::shared_ptr<graphics::Layer>()> makeLayer;
    std::function<QString()> colorText;
    // The gradient view shown in the square.
    std::function<QWidget *()> makeGradientView;
};

// The card of one catalog entry in a catalog grid: its number and display name with a like and a
// save button, the gradient as a square with continuous corners (a tap opens the preview), and its
// colour text with a Copy button. It answers through toasts in a container of its own, haptics
// (when the stored setting allows) and "select_item" events.
//
// The card keeps nothing of its own: the likes live in the store, the title follows the stored
// language setting, and the item width is read when saving. Main thread only.
class GradientCardView : public QWidget {
    Q_OBJECT

public:
    // The texts of the card's string table context.
    static constexpr const char *translationContext = "hb::browser::GradientCardView";

    ~GradientCardView() override;

    std::int64_t id() const { return m_entry.id; }
    const QString &containerName() const { return m_entry.containerName; }

    // The title's name: the English name, or with the language setting resolving to "zh_CN" and a
    // Chinese name that differs (as Unicode text), "English(中文)".
    QString displayName() const;
    // The whole title: the localised "No. %lld  " with the number, then the display name.
    QString titleText() const;
    QString colorTextShown() const;
    bool isLiked() const;

    // The like button: `id` to the front of the stored list, or every `id` out of it.
    void toggleLike();
    // The Copy button.
    void copyColorText();
    // The save button: renders the entry at the stored item width (the nearest end of the slider's
    // range for a width outside it) and saves it.
    void saveGradientImage();
    // A tap on the gradient square.
    virtual void openPreview() = 0;

    // The layer drawn into a w by w square at the main screen's scale, with an alpha channel
    // unless the layer is opaque; no image when no context can be made (w not positive, or too
    // large). Sizes the layer and each direct sublayer to the square first.
    static std::optional<render::Image> renderGradientImage(graphics::Layer &layer, double w);

    // The outcome of a save: the failure toast and the error haptic, or the success toast and the
    // success haptic.
    void handleSaveResult(std::optional<ReportedError> error, bool failed);

    // The widgets, for the screens' tests and for screenshots.
    QToolButton *likeButton() const { return m_likeButton; }
    QToolButton *saveButton() const { return m_saveButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    QWidget *gradientSquare() const { return m_square; }
    // The attached toast container; null until the card is first shown.
    overlay::OverlayContainer *toastContainer() const { return m_container; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The height this card would take at `width` showing `entry`'s title and colour text, in its
    // own fonts and language: a grid sizes its rows from one such card rather than building each.
    int heightForWidthShowing(const CardEntry &entry, int width) const;
    QSize sizeHint() const override;

protected:
    GradientCardView(CardEntry entry, CardServices services, defaults::AppStorage<double> itemWidth, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void attachToastContainer();
    void showToast(double height, LocalizedStringKey text, theme::PlatformColor textColor);
    void logSelectItem(const char *itemName, std::variant<std::int64_t, bool> value);
    void applyTitleFont();
    QString titleTextOf(const CardEntry &entry) const;
    void refreshTitle();
    void drawOutline(QPainter &painter) const;
    void refreshHeart();
    void retranslate();
    void recolor();

    CardEntry m_entry;
    CardServices m_services;
    defaults::AppStorage<double> m_itemWidth;
    defaults::AppStorage<app::LikesList> m_likes;
    defaults::AppStorage<app::LocaleConstants> m_selectedLocale;

    QLabel *m_title = nullptr;
    QToolButton *m_likeButton = nullptr;
    QToolButton *m_saveButton = nullptr;
    QWidget *m_square = nullptr;
    QLabel *m_colorText = nullptr;
    QPushButton *m_copyButton = nullptr;

    QPointer<overlay::OverlayContainer> m_container;
    overlay::OverlayManager *m_containerManager = nullptr;
};

}  // namespace hb::browser
