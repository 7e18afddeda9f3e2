// Saves pictures of cards for a person to look at: both catalogs (a plain, a radial and a layered
// webgradients entry, uiGradients entries), each toast (copied, saved, failed), in light and dark,
// English and Chinese; and one saved picture as the photo library wrote it. Not a test; run it
// under xvfb-run with an output folder:  cards_screenshots /tmp/cards-shots
#include "app_string_table.h"
#include "browser/cards/g_gradient_card_view.h"
#include "browser/cards/r_gradient_card_view.h"
#include "platform/analytics/analytics.h"
#include "platform/application/application.h"
#include "platform/defaults/user_defaults.h"
#include "platform/i18n/translations.h"
#include "platform/photos/photo_library.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/overlay/overlay_manager.h"
#include "toolkit/theme/palette.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <vector>

using namespace hb;

namespace {

// Runs the event loop until the photo library's answers have come back and the toasts have moved in.
void settle(photos::PhotoLibrary &library)
{
    for (int round = 0; round < 3; ++round) {
        bool done = false;
        library.performChanges([](photos::ChangeRequest &) {},
                               [&done](bool, std::optional<photos::Error>) { done = true; });
        while (!done) {
            QTest::qWait(5);
        }
    }
    QTest::qWait(600);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: cards_screenshots <output folder>\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());
    QTemporaryDir scratch;
    i18n::Translations translations(test::appStringTables());
    const QFont baseFont = application.font();

    struct Shot {
        const char *name;
        theme::ColorScheme scheme;
        app::LocaleConstants locale;
    };
    const Shot shots[] = {
        {"cards-light-en", theme::ColorScheme::light, app::LocaleConstants::en},
        {"cards-dark-en", theme::ColorScheme::dark, app::LocaleConstants::en},
        {"cards-light-zh", theme::ColorScheme::light, app::LocaleConstants::zh_CN},
        {"cards-dark-zh", theme::ColorScheme::dark, app::LocaleConstants::zh_CN},
    };
    int number = 0;
    for (const Shot &shot : shots) {
        const QString folder = scratch.filePath(QString::number(++number));
        defaults::UserDefaults store(folder + QStringLiteral("/preferences.json"));
        analytics::Analytics analytics(folder);
        analytics.configure(analytics::Configuration{});
        app::settings::selectedLocale.bind(store).set(shot.locale);
        app::settings::itemWidth.bind(store).set(320.0);
        app::settings::webgradientsLikes.bind(store).set({71});
        const QString localeIdentifier =
            shot.locale == app::LocaleConstants::zh_CN ? QStringLiteral("zh_CN") : QStringLiteral("en");
        translations.apply(localeIdentifier);
        application.setFont(i18n::fontForLanguage(baseFont, localeIdentifier));
        theme::applyColorScheme(shot.scheme);

        photos::PhotoLibrary library(
            {folder + QStringLiteral("/Pictures/Huebloom"), folder + QStringLiteral("/auth"), nullptr, nullptr});
        library.setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        application::Application desktop([] {});
        // A library that cannot write, for the failure toast.
        photos::PhotoLibrary full({folder + QStringLiteral("/Full/Huebloom"), folder + QStringLiteral("/auth-full"),
                                   nullptr,
                                   [](photos::WriteStep step) { return step == photos::WriteStep::write ? 28 : 0; }});
        full.setAuthorizationStatus(photos::AuthorizationStatus::authorized);

        overlay::ManualClock clock;  // the toasts stay until the picture is taken
        overlay::OverlayManager manager(clock);
        QWidget window;
        window.setAutoFillBackground(true);
        window.setBackgroundRole(QPalette::Window);
        manager.installIn(&window);
        auto *grid = new QGridLayout(&window);
        grid->setSpacing(12);
        grid->setContentsMargins(12, 12, 12, 12);

        const browser::CardServices services{&store, &analytics, &library, &desktop};
        const browser::CardServices failing{&store, &analytics, &full, &desktop};
        std::vector<browser::GradientCardView *> cards;
        // Plain, radial, layered (liked), and a second layered entry whose save fails.
        const std::size_t entries[] = {
            Gradients(Gradients::warmFlame).index(), Gradients(Gradients::ariellesSmile).index(),
            Gradients(Gradients::aboveClouds).index(), Gradients(Gradients::coupDeGrace).index()};
        const std::size_t failingEntry = entries[3];
        int column = 0;
        for (const std::size_t index : entries) {
            auto *card =
                new browser::GGradientCardView(Gradients::allCases()[index], index == failingEntry ? failing : services,
                                               app::settings::itemWidth.bind(store));
            grid->addWidget(card, 0, column++, Qt::AlignTop);
            cards.push_back(card);
        }
        // uiGradients: the first entry, one whose Chinese name is its English one ("YouTube"), and
        // a third liked one.
        app::settings::uigradientsLikes.bind(store).set({200});
        column = 0;
        for (const std::int64_t rawValue : {0, 150, 200}) {
            std::int64_t shown = rawValue;
            for (const UIGradient gradient : UIGradient::allCases()) {
                if (rawValue == 150 && gradient.data().name == "YouTube") {
                    shown = gradient.rawValue();
                }
            }
            auto *card = new browser::RGradientCardView(*UIGradient::fromRawValue(shown), services,
                                                        app::settings::itemWidth.bind(store));
            grid->addWidget(card, 1, column++, Qt::AlignTop);
            cards.push_back(card);
        }
        window.resize(4 * 320 + 5 * 12, 1100);
        window.show();
        QTest::qWait(200);

        cards[0]->copyButton()->click();
        cards[1]->copyButton()->click();
        cards[1]->copyButton()->click();
        cards[2]->saveButton()->click();
        cards[3]->saveButton()->click();
        cards[5]->copyButton()->click();
        cards[6]->saveButton()->click();
        settle(library);
        settle(full);

        const QString file = output.filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        if (number == 1) {
            // The picture the save wrote, as it is on disk.
            const QDir pictures(folder + QStringLiteral("/Pictures/Huebloom"));
            for (const QString &name : pictures.entryList(QDir::Files)) {
                QFile::copy(pictures.filePath(name), output.filePath(QStringLiteral("saved-") + name));
                std::printf("%s\n", qPrintable(output.filePath(QStringLiteral("saved-") + name)));
            }
        }
    }
    return 0;
}
