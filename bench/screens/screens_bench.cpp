// The catalog screens through the real window, 1280 x 800, at pixel ratio 1 and 2, offscreen and
// under X (when DISPLAY is set, e.g. inside xvfb-run). Whole-process timing: the parent starts one
// child per figure with a fresh home, so every start is a cold start of the app's own state.
//
//   screens_bench            the whole table
//   screens_bench --child …  one measurement (used by the parent)
//
// A frame is the work a user's scroll or slider step costs: the step itself (cells built for rows
// coming into view, cells far away dropped), the event loop's repaint of what changed, the flush to
// the window system and, under X, a round trip so the server has the pixels.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "app/huebloom_app.h"
#include "app/main_window.h"
#include "browser/catalog_screens/catalog_list_scene.h"
#include "catalogs/uigradients/ui_gradient.h"
#include "platform/analytics/analytics.h"
#include "platform/defaults/user_defaults.h"
#include "platform/router/navigator.h"
#include "toolkit/lazy_grid/lazy_grid.h"
#include "toolkit/view/view.h"
#include "toolkit/widgets/step_slider.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1.0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) {
        return -1.0;
    }
    return static_cast<double>(fields[1].toLongLong()) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Remembers which gradient views have painted since the last reset.
class PaintWatcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<hb::view::View *>(watched) != nullptr) {
            painted.insert(watched);
        }
        return false;
    }
    std::set<const QObject *> painted;
};

// The catalog screen on show, or nullptr.
hb::browser::CatalogListScene *shownScene(QWidget &window)
{
    for (auto *scene : window.findChildren<hb::browser::CatalogListScene *>()) {
        if (scene->isVisible()) {
            return scene;
        }
    }
    return nullptr;
}

// Every card in view has drawn its gradient: the window is full.
bool windowIsFull(QWidget &window, const PaintWatcher &watcher)
{
    hb::browser::CatalogListScene *scene = shownScene(window);
    if (scene == nullptr || scene->grid().builtCellCount() == 0) {
        return false;
    }
    int inView = 0;
    for (hb::view::View *view : scene->grid().viewport()->findChildren<hb::view::View *>()) {
        if (!view->isVisible() || view->visibleRegion().isEmpty()) {
            continue;
        }
        ++inView;
        if (watcher.painted.count(view) == 0) {
            return false;
        }
    }
    return inView > 0;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Under X a round trip to the server, so the frame has reached it; offscreen, two more turns.
    QGuiApplication::sync();
}

bool waitUntilFull(QWidget &window, const PaintWatcher &watcher, int timeoutMilliseconds = 20000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (Clock::now() < deadline) {
        QCoreApplication::processEvents();
        if (windowIsFull(window, watcher)) {
            QGuiApplication::sync();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

struct Frames {
    std::vector<double> milliseconds;
    void print(const char *name) const
    {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) {
            std::printf("%s n=0\n", name);
            return;
        }
        const auto at = [&sorted](double fraction) {
            return sorted[std::min(sorted.size() - 1,
                                   static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
        };
        std::printf("%s n=%zu median=%.3f p95=%.3f worst=%.3f\n", name, sorted.size(), at(0.5), at(0.95),
                    sorted.back());
    }
};

template <typename Step>
void timeFrame(Frames &frames, Step step)
{
    const auto start = Clock::now();
    step();
    settle();
    frames.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

// Scrolls the shown grid from top to bottom in 40-point steps.
Frames scrollToBottom(hb::lazy_grid::LazyGrid &grid)
{
    Frames frames;
    grid.setScrollPosition(0);
    settle();
    const int maximum = grid.verticalScrollBar()->maximum();
    for (int position = 40; position < maximum + 40; position += 40) {
        timeFrame(frames, [&grid, position] { grid.setScrollPosition(position); });
    }
    return frames;
}

void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The peer built the plain way: a QScrollArea holding all 382 uiGradients cards as widgets, each a
// title over a picture drawn once up front, in rows of as many 200-point cards as fit. Scrolled the
// same way, one 40-point step per frame.
int runPeer(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setSpacing(12);
    grid->setContentsMargins(16, 16, 16, 16);
    const double ratio = application.devicePixelRatio();
    const int columns = (1280 - 32 - 20 + 12) / 212;
    int index = 0;
    for (const hb::UIGradient entry : hb::UIGradient::allCases()) {
        const hb::UIGradient::Data data = entry.data();
        QImage picture(QSize(200, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 0, 200);
        for (std::size_t stop = 0; stop < data.colors.size(); ++stop) {
            const hb::graphics::Color &color = data.colors[stop];
            gradient.setColorAt(
                data.colors.size() == 1 ? 0.0 : static_cast<double>(stop) / static_cast<double>(data.colors.size() - 1),
                QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                                 static_cast<float>(color.blue()), static_cast<float>(color.alpha())));
        }
        painter.fillRect(QRect(0, 0, 200, 200), gradient);
        painter.end();
        auto *card = new QWidget;
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(
            new QLabel(QStringLiteral("%1 %2").arg(entry.rawValue() + 1).arg(QString::fromStdString(data.name))));
        auto *square = new QLabel;
        square->setPixmap(QPixmap::fromImage(picture));
        square->setFixedSize(200, 200);
        column->addWidget(square);
        grid->addWidget(card, index / columns, index % columns);
        ++index;
    }
    area.setWidget(content);
    area.resize(1280, 800);
    area.show();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !area.isVisible()) {
        QCoreApplication::processEvents();
    }
    for (int turn = 0; turn < 20; ++turn) {
        settle();
    }
    std::printf("rss_first_mb %.1f\n", residentMegabytes());
    QScrollBar *bar = area.verticalScrollBar();
    Frames frames;
    for (int position = 40; position < bar->maximum() + 40; position += 40) {
        timeFrame(frames, [bar, position] { bar->setValue(position); });
    }
    frames.print("scroll_frames_ms");
    std::printf("rss_after_scroll_mb %.1f\n", residentMegabytes());
    std::printf("max_cards %d\n", index);
    return 0;
}

int runChild(int argc, char *argv[], const QString &mode, std::int64_t spawnedAt)
{
    if (mode == QLatin1String("peer")) {
        return runPeer(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Huebloom"));
    QApplication application(argc, argv);
    hb::analytics::Analytics analytics(hb::analytics::Analytics::standardDataFolder());
    const std::unique_ptr<hb::defaults::UserDefaults> store = hb::defaults::UserDefaults::openStandard();
    hb::app::HuebloomApp app(hb::app::Platform{*store, analytics, [](const QString &) {}});
    app.appDelegate().applicationDidFinishLaunching(analytics);
    std::unique_ptr<hb::app::MainWindow> window = app.makeWindow();
    PaintWatcher watcher;
    application.installEventFilter(&watcher);
    window->resize(1280, 800);
    window->show();
    if (!waitUntilFull(*window, watcher)) {
        std::printf("error: no full window\n");
        return 1;
    }
    std::printf("first_window_ms %.3f\n", static_cast<double>(monotonicNanoseconds() - spawnedAt) / 1e6);
    std::printf("rss_first_mb %.1f\n", residentMegabytes());
    if (mode == QLatin1String("first")) {
        return 0;
    }

    // Frames: the uiGradients grid at 200 points, top to bottom.
    app.navigator().navigate(QStringLiteral("/uigradients"));
    watcher.painted.clear();
    if (!waitUntilFull(*window, watcher)) {
        std::printf("error: no uiGradients window\n");
        return 1;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hb::browser::CatalogListScene *scene = shownScene(*window);
    scene->grid().resetCellHighWater();
    scrollToBottom(scene->grid()).print("scroll_frames_ms");
    int highWater = scene->grid().cellHighWater();

    // The slider from 600 to 200 and back, one stop per frame, at the top of the page.
    scene->grid().setScrollPosition(0);
    settle();
    auto *slider = scene->findChild<hb::widgets::StepSlider *>();
    slider->setFocus();
    Frames uncounted;
    timeFrame(uncounted, [slider] { pressKey(slider, Qt::Key_End); });  // to 600
    Frames sliderFrames;
    for (int step = 0; step < 40; ++step) {
        timeFrame(sliderFrames, [slider] { pressKey(slider, Qt::Key_Left); });
    }
    for (int step = 0; step < 40; ++step) {
        timeFrame(sliderFrames, [slider] { pressKey(slider, Qt::Key_Right); });
    }
    sliderFrames.print("slider_frames_ms");
    {
        // The part of a slider frame that is the store's, on the window's thread: the change is in
        // memory at once and the file is written by the store's own thread. Its peer: the same
        // change waited for until it is on disk (written, synced and renamed into place), which
        // is what a store that saves on the caller's thread costs per stop. Both on stores of
        // their own, on the same disk.
        QTemporaryDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                 .filePath(QStringLiteral("write-XXXXXX")));
        hb::defaults::UserDefaults alone(folder.filePath(QStringLiteral("preferences.json")));
        Frames writes;
        for (int step = 0; step < 80; ++step) {
            const auto start = Clock::now();
            alone.setReal(QStringLiteral("itemWidth"), 200.0 + 10.0 * (step % 41));
            writes.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        writes.print("slider_store_write_ms");
        hb::defaults::UserDefaults waited(folder.filePath(QStringLiteral("waited.json")));
        Frames waitedWrites;
        for (int step = 0; step < 80; ++step) {
            const auto start = Clock::now();
            waited.setReal(QStringLiteral("itemWidth"), 200.0 + 10.0 * (step % 41));
            waited.synchronize();
            waitedWrites.milliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        waitedWrites.print("slider_store_write_on_disk_ms");
    }
    highWater = std::max(highWater, scene->grid().cellHighWater());

    // Both catalogs end to end at 200 points, then the resident memory.
    timeFrame(uncounted, [slider] { pressKey(slider, Qt::Key_Home); });
    scrollToBottom(scene->grid());
    highWater = std::max(highWater, scene->grid().cellHighWater());
    app.navigator().navigate(QStringLiteral("/webgradients"));
    watcher.painted.clear();
    waitUntilFull(*window, watcher);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    scene = shownScene(*window);
    scene->grid().resetCellHighWater();
    scrollToBottom(scene->grid());
    highWater = std::max(highWater, scene->grid().cellHighWater());
    std::printf("rss_after_scroll_mb %.1f\n", residentMegabytes());
    std::printf("max_cards %d\n", highWater);
    return 0;
}

struct Result {
    std::map<QString, QString> values;
};

Result runOne(const QString &self, const QString &platform, int ratio, int itemWidth, const QString &mode)
{
    Result result;
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("config/Huebloom"));
    QFile preferences(home.filePath(QStringLiteral("config/Huebloom/preferences.json")));
    preferences.open(QIODevice::WriteOnly);
    preferences.write(QStringLiteral("{\"itemWidth\": %1, \"selectedTheme\": \"light\"}").arg(itemWidth).toUtf8());
    preferences.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio));
    // No desktop portal: the colour scheme is fixed above and must not wait on a bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::int64_t spawnedAt = monotonicNanoseconds();
    child.start(self, {QStringLiteral("--child"), mode, QString::number(spawnedAt)});
    child.waitForFinished(600000);
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        result.values[line.left(space)] = line.mid(space + 1);
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int runTable(const QString &self)
{
    std::vector<QString> platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        platforms.push_back(QStringLiteral("xcb"));
    }
    constexpr int starts = 7;
    std::printf("Catalog screens, window 1280 x 800, figures in ms and MB. First window: median of %d cold\n"
                "process starts (fresh home each), from the spawn to the first full window of painted cards.\n"
                "Frames: one per 40-point scroll step (uiGradients, 200 points) or slider stop (600->200->600),\n"
                "from the step to the flushed repaint (X round trip under xcb).\n\n",
                starts);
    for (const QString &platform : platforms) {
        for (const int ratio : {1, 2}) {
            std::printf("== %s, pixel ratio %d ==\n", qPrintable(platform), ratio);
            for (const int width : {200, 600}) {
                std::vector<double> times;
                std::vector<double> memory;
                for (int run = 0; run < starts; ++run) {
                    const Result first = runOne(self, platform, ratio, width, QStringLiteral("first"));
                    times.push_back(first.values.count(QStringLiteral("first_window_ms"))
                                        ? first.values.at(QStringLiteral("first_window_ms")).toDouble()
                                        : -1.0);
                    memory.push_back(first.values.count(QStringLiteral("rss_first_mb"))
                                         ? first.values.at(QStringLiteral("rss_first_mb")).toDouble()
                                         : -1.0);
                }
                std::printf("first window at item width %d: median %.1f ms (min %.1f, max %.1f); resident %.1f MB\n",
                            width, median(times), *std::min_element(times.begin(), times.end()),
                            *std::max_element(times.begin(), times.end()), median(memory));
            }
            const Result frames = runOne(self, platform, ratio, 200, QStringLiteral("frames"));
            for (const auto &[key, value] : frames.values) {
                std::printf("%s %s\n", qPrintable(key), qPrintable(value));
            }
            // The plain QScrollArea peer, in this run, the same steps and the same window.
            const Result peer = runOne(self, platform, ratio, 200, QStringLiteral("peer"));
            for (const auto &[key, value] : peer.values) {
                std::printf("peer QScrollArea %s %s\n", qPrintable(key), qPrintable(value));
            }
            std::printf("\n");
        }
    }
    std::printf("Targets at pixel ratio 1: first window <= 150 ms; frame median <= 2 ms, p95 <= 4 ms, worst <= 8 ms;\n"
                "resident <= 80 MB after scrolling both catalogs and <= 1.5 x the first window; at ratio 2 frames\n"
                "within 4 x those at ratio 1.\n");
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && QLatin1String(argv[1]) == QLatin1String("--child")) {
        return runChild(argc, argv, QString::fromLatin1(argv[2]), QByteArray(argv[3]).toLongLong());
    }
    // The parent needs no window system of its own.
    QCoreApplication application(argc, argv);
    return runTable(QCoreApplication::applicationFilePath());
}
