// Saves pictures of a real window of gradient views for a person to look at: a dozen webgradients
// and uiGradients views of different sizes (layered and radial entries among them), and frames of
// a running colour animation. Not a test. Run it on a display, for example
//   xvfb-run -a -s "-screen 0 1600x1000x24" gradient_views_gallery /tmp/gallery
// and again with QT_SCALE_FACTOR=2 for a 2× window.
#include "browser/gradient_views/gradient_wrappers.h"
#include "catalogs/uigradients/views/shufflehue_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <vector>

namespace {

// Takes what the screen shows of the window, after letting it paint.
QPixmap grab(QWidget &window, int settleMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < settleMilliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return window.screen()->grabWindow(window.winId());
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gradient_views_gallery <output folder>\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());
    const QString suffix = QStringLiteral("-%1x").arg(qRound(qApp->devicePixelRatio()));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Gradient views"));
    window.resize(1180, 650);
    struct Placed {
        bool webgradients;
        int rawValue;
        QRect geometry;
    };
    // Raw values: 27 is the radial webgradients entry; 40, 71, 74 and 135 are layered; 378 is the
    // uiGradients entry with six colours; 283 repeats a colour; 27 of uiGradients has the gray fallback.
    const std::vector<Placed> placed = {
        {true, 1, {10, 10, 200, 200}},     {true, 27, {220, 10, 200, 200}},    {true, 71, {430, 10, 200, 200}},
        {true, 74, {640, 10, 120, 100}},   {true, 135, {770, 10, 300, 160}},   {true, 40, {640, 130, 60, 60}},
        {false, 0, {10, 235, 200, 200}},   {false, 378, {220, 235, 200, 200}}, {false, 283, {430, 235, 100, 300}},
        {false, 27, {540, 235, 160, 160}}, {false, 381, {710, 235, 80, 80}},   {false, 364, {800, 235, 360, 120}},
    };
    for (const Placed &item : placed) {
        QWidget *view = nullptr;
        if (item.webgradients) {
            view = new hb::GGradientView(*hb::Gradients::fromRawValue(item.rawValue), &window);
        } else {
            view = new hb::RGradientView(*hb::UIGradient::fromRawValue(item.rawValue), &window);
        }
        view->setGeometry(item.geometry);
        auto *label =
            new QLabel(QStringLiteral("%1 %2").arg(item.webgradients ? "web" : "ui").arg(item.rawValue), &window);
        label->move(item.geometry.left(), item.geometry.bottom() + 2);
    }

    // The animated one: two colours to five and back, one second each.
    auto *animated = new hb::ShufflehueView(hb::graphics::Rect{{10, 460}, {400, 170}}, &window);
    animated->setGradient(hb::UIGradient::omolon, false, nullptr);

    window.show();
    if (!grab(window, 500).save(output.filePath(QStringLiteral("views%1.png").arg(suffix))))
        return 1;

    bool finished = false;
    animated->setGradient(hb::UIGradient::aftertheRain, true, [&finished] { finished = true; });
    for (int frame = 0; frame < 5; ++frame) {
        const QPixmap shot = grab(window, frame == 0 ? 0 : 250);
        shot.save(output.filePath(QStringLiteral("animation%1-frame%2.png").arg(suffix).arg(frame)));
    }
    QElapsedTimer waited;
    waited.start();
    while (!finished && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("animation completion %s\n", finished ? "ran" : "did not run");
    std::printf("pictures in %s\n", qPrintable(output.absolutePath()));
    return finished ? 0 : 1;
}
