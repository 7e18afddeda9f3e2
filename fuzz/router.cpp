// The router's paths: any pattern, enclosing path and sequence of navigations keeps every path the
// navigator reports absolute and normalised, and resolving stays put once a path is normalised.

#include "fuzz_support.h"
#include "platform/router/navigator.h"
#include "platform/router/route_pattern.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

bool isNormalised(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    if (path == QLatin1String("/"))
        return true;
    if (path.endsWith(QLatin1Char('/')))
        return false;
    const QStringList components = path.mid(1).split(QLatin1Char('/'));
    for (const QString &component : components) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
            return false;
    }
    return true;
}

}  // namespace

// Input: the first line is a pattern, the second its enclosing path, and each further line a
// navigation: "<" followed by anything goes back by the line's length, "!" navigates replacing,
// anything else navigates pushing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList lines = input.split(QLatin1Char('\n'));
    const QString pattern = lines.value(0);
    const QString enclosing = lines.value(1, QStringLiteral("/"));

    const hb::router::RoutePattern route(pattern, enclosing);
    FUZZ_CHECK(route.resolved() == QLatin1String("*") || route.resolved().startsWith(QLatin1Char('/')));
    FUZZ_CHECK(hb::router::RoutePattern(QStringLiteral("*"), enclosing).matches(pattern));

    hb::router::Navigator navigator;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1Char('<')))
            navigator.goBack(static_cast<int>(line.size()));
        else if (line.startsWith(QLatin1Char('!')))
            navigator.navigate(line.mid(1), hb::router::HistoryMode::replace);
        else
            navigator.navigate(line);

        const QString current = navigator.currentPath();
        FUZZ_CHECK(isNormalised(current));
        FUZZ_CHECK(hb::router::resolvePath(QStringLiteral("/"), current) == current);
        for (const QString &entry : navigator.history())
            FUZZ_CHECK(isNormalised(entry));
        FUZZ_CHECK(route.resolved() != QLatin1String("*") || route.matches(current));
    }

    const QString base = hb::router::resolvePath(QStringLiteral("/"), enclosing);
    FUZZ_CHECK(isNormalised(base));
    const QString resolved = hb::router::resolvePath(base, pattern);
    FUZZ_CHECK(isNormalised(resolved));
    FUZZ_CHECK(hb::router::resolvePath(base, resolved) == resolved);
    return 0;
}
