#pragma once

#include "browser/cards/gradient_card_view.h"
#include "photo_prompt_double.h"
#include "platform/analytics/analytics.h"
#include "platform/application/application.h"
#include "platform/defaults/user_defaults.h"
#include "platform/haptics/haptics.h"
#include "platform/photos/photo_library.h"
#include "qt_test_support.h"
#include "toolkit/overlay/overlay_manager.h"

#include <QApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

namespace hb::browser::testing {

using photos::testing::PromptDouble;

// One "select_item" (or other) event as the analytics log has it.
struct LoggedEvent {
    QString name;
    QJsonObject parameters;
};

// Everything a card reaches, in a temporary folder: the store, the analytics log, the photo
// library with a prompt double, an application that counts settings pages, a recorded haptic
// device, and a window with an overlay manager on a clock the test moves.
class CardWorld {
public:
    explicit CardWorld(bool promptAllows = true, photos::WriteStepHook writeHook = nullptr);
    ~CardWorld();

    CardServices services() { return {&store, &analyticsService, library.get(), &applicationDouble}; }

    // A new photo library over the same folder, for a test that sets the asset folder itself.
    void replaceLibrary(photos::LibraryOptions options);
    QString assetFolder() const { return library->assetFolder(); }
    QStringList savedFiles() const;

    std::vector<LoggedEvent> events();

    // Runs the main queue and the library's worker until everything a save set off is over (three
    // rounds cover the longest chain: the prompt, its answer, the change it queues).
    void settle();

    // The toasts on screen in a card's container, as texts.
    QStringList toastTexts(const GradientCardView &card) const;

    QApplication &qtApplication = hb::testing::application();
    QTemporaryDir folder;
    defaults::UserDefaults store;
    analytics::Analytics analyticsService;
    std::shared_ptr<PromptDouble> prompt;
    std::unique_ptr<photos::PhotoLibrary> library;
    int settingsPagesOpened = 0;
    application::Application applicationDouble{[this] { ++settingsPagesOpened; }};
    haptics::Recorder hapticDevice;
    haptics::ScopedPlayer hapticPlayer{hapticDevice};
    overlay::ManualClock clock;
    overlay::OverlayManager manager{clock};
    QWidget window;
    // While set, a fixture card's entry gives no layer, so its save has no image.
    bool layerMissing = false;
};

// A layered tree as the webgradients catalog builds them: a plain root with two gradient
// sublayers, the second translucent, neither sized.
std::shared_ptr<graphics::Layer> layeredTree();

// A card of a made-up entry (id, number id + 1, the uiGradients likes list) whose layer is
// layeredTree() (none while the world's `layerMissing` is set) and whose preview is only counted.
class FixtureCard final : public GradientCardView {
public:
    FixtureCard(CardWorld &world, std::int64_t id, QString english = QStringLiteral("Warm Flame"),
                QString chinese = QStringLiteral("温暖火焰"));
    void openPreview() override { ++previewsOpened; }

    static QString colorTextOf() { return QStringLiteral("linear: #FF0000 → #0000FF\nradial: #FFFFFF99 → #FFFFFF00"); }

    int previewsOpened = 0;
};

}  // namespace hb::browser::testing
