#pragma once

#include <QString>

#include <ostream>

class QApplication;

// Lets GoogleTest print QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *stream) { *stream << '"' << text.toStdString() << '"'; }

namespace hb::testing {

// The process's QApplication for widget tests, created on first use so that listing the tests
// (which CTest does at build time, without a display) never starts one.
QApplication &application();

}  // namespace hb::testing
