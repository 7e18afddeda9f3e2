/*
 * Supports the card tests. CardWorld gathers in one temporary folder the services a card uses and
 * a window whose overlay manager shows toasts. Its constructor configures analytics and the store;
 * settle drains the photo library by queuing empty changes until their answers come back; its
 * destructor and replaceLibrary call settle before a library can go away. events reads the
 * analytics log back as name and parameters. FixtureCard builds a GradientCardView from a made-up
 * entry whose layer depends on the world's layerMissing flag.
 */
#include "card_test_support.h"

#include "browser/toasts/message.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace hb::browser::testing {

// Members are built in the order the header declares them, so the temporary folder exists before
// the store, analytics and library take paths inside it. The library holds the same prompt double
// the test holds.
CardWorld::CardWorld(bool promptAllows, photos::WriteStepHook writeHook)
    : store(folder.filePath(QStringLiteral("config/preferences.json"))),
      analyticsService(folder.filePath(QStringLiteral("data"))), prompt(std::make_shared<PromptDouble>(promptAllows)),
      library(std::make_unique<photos::PhotoLibrary>(
          photos::LibraryOptions{folder.filePath(QStringLiteral("Pictures/Huebloom")),
                                 folder.filePath(QStringLiteral("authorization")), prompt, std::move(writeHook)}))
{
    analyticsService.configure(analytics::Configuration{});
    // Stores hasHapticFeedback as true before any card reads the store.
    store.setBool(QStringLiteral("hasHapticFeedback"), true);
    window.resize(1000, 800);
    // Installs the overlay manager in the window so card toasts have somewhere to appear.
    manager.installIn(&window);
}

CardWorld::~CardWorld()
{
    // Answers still on their way must not reach a card of the next test.
    settle();
}

void CardWorld::replaceLibrary(photos::LibraryOptions options)
{
    // Answers still pending from the old library finish before it is destroyed.
    settle();
    library = std::make_unique<photos::PhotoLibrary>(std::move(options));
}

// Hidden files are listed too, so a dot file left in the asset folder is counted.
QStringList CardWorld::savedFiles() const { return QDir(assetFolder()).entryList(QDir::Files | QDir::Hidden); }

std::vector<LoggedEvent> CardWorld::events()
{
    // Flushing first puts every event logged so far into the file. A missing file gives an empty
    // list, blank lines are skipped, and a line that is not a JSON object gives an event with an
    // empty name.
    analyticsService.flush();
    std::vector<LoggedEvent> logged;
    QFile file(*analyticsService.logFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return logged;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty()) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            logged.push_back({object.value(QStringLiteral("name")).toString(),
                              object.value(QStringLiteral("parameters")).toObject()});
        }
    }
    return logged;
}

void CardWorld::settle()
{
    // A round ends when the callback of its empty change has run; three rounds follow a prompt,
    // its answer and the change it queues.
    for (int round = 0; round < 3; ++round) {
        // Shared with the worker, which may still answer after a test has given up waiting.
        const auto done = std::make_shared<std::atomic<bool>>(false);
        library->performChanges([](photos::ChangeRequest &) {},
                                [done](bool, std::optional<photos::Error>) { *done = true; });
        // Generous: a loaded machine is slow, but a worker that never answers fails the test
        // instead of hanging it.
        const QDeadlineTimer deadline(std::chrono::seconds(60));
        while (!*done) {
            // On timeout the failure is recorded and the remaining rounds are skipped.
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the photo library's worker did not answer within a minute";
                return;
            }
            QCoreApplication::processEvents();
            // Sleeps 1 ms between passes so the wait does not spin the CPU.
            QThread::msleep(1);
        }
        // Delivers anything posted together with the answer before the next round starts.
        QCoreApplication::processEvents();
    }
}

QStringList CardWorld::toastTexts(const GradientCardView &card) const
{
    QStringList texts;
    // A card without a toast container gives an empty list; each view on screen is read as a
    // Message.
    if (overlay::OverlayContainer *container = card.toastContainer()) {
        for (overlay::OverlayView *view : container->viewsOnScreen()) {
            texts.append(static_cast<const Message *>(view)->shownText());
        }
    }
    return texts;
}

std::shared_ptr<graphics::Layer> layeredTree()
{
    auto root = graphics::Layer::make();
    auto base = graphics::GradientLayer::make();
    base->setColors({graphics::Color::rgb(1, 0, 0), graphics::Color::rgb(0, 0, 1)});
    base->setStartPoint({0, 0});
    base->setEndPoint({1, 1});
    auto overlay = graphics::GradientLayer::make();
    overlay->setType(graphics::GradientLayerType::radial);
    overlay->setColors({graphics::Color::rgb(1, 1, 1, 0.6), graphics::Color::rgb(1, 1, 1, 0)});
    overlay->setStartPoint({0.5, 0.5});
    overlay->setEndPoint({1, 1});
    root->addSublayer(base);
    root->addSublayer(overlay);
    return root;
}

namespace {

// For id 4 the title number is 5 and the container name is "FixtureCard4". makeLayer holds the
// world by reference and reads layerMissing on each call, so the card must not outlive the world.
CardEntry fixtureEntry(CardWorld &world, std::int64_t id, QString english, QString chinese)
{
    CardEntry entry;
    entry.id = id;
    entry.titleNumber = id + 1;
    entry.likes = app::settings::uigradientsLikes;
    entry.containerName = QStringLiteral("FixtureCard") + QString::number(id);
    entry.englishName = [english] { return english; };
    entry.chineseName = [chinese] { return chinese; };
    entry.makeLayer = [&world] { return world.layerMissing ? nullptr : layeredTree(); };
    entry.colorText = [] { return FixtureCard::colorTextOf(); };
    return entry;
}

}  // namespace

// The card is a child of the world's window, which owns it.
FixtureCard::FixtureCard(CardWorld &world, std::int64_t id, QString english, QString chinese)
    : GradientCardView(fixtureEntry(world, id, std::move(english), std::move(chinese)), world.services(),
                       app::settings::itemWidth.bind(world.store), &world.window)
{
}

}  // namespace hb::browser::testing
