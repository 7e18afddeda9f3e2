#include "qt_test_support.h"

#include <QApplication>

// Fontconfig keeps its configuration for the life of the process on purpose; LeakSanitizer would
// report it at exit from every test program that lays out text.
extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" const char *__lsan_default_options();
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }

namespace hb::testing {

QApplication &application()
{
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "huebloom_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the other static destructors crashes at exit, and a
    // pointer held by a static is not a leak.
    static auto *instance = new QApplication(argc, argv);
    return *instance;
}

}  // namespace hb::testing
