/*
 * Tests the router: resolvePath joining a path onto a base and normalising ".", "..", empty
 * components and trailing slashes; RoutePattern matching whole paths against a pattern, relative
 * to its enclosing route, with an optional trailing "*"; and Navigator keeping a history, a
 * forward stack and a pathChanged signal through push, replace and goBack. The navigation test
 * runs one script against a single navigator in order, so each step's expected state depends on
 * every step before it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

#include "platform/router/navigator.h"
#include "platform/router/route_pattern.h"

namespace {

using hb::router::HistoryMode;
using hb::router::Navigator;
using hb::router::resolvePath;
using hb::router::RoutePattern;

TEST(ResolvePath, JoinsRelativePathsAndNormalises)
{
    struct Case {
        const char *base;
        const char *path;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"/", "webgradients", "/webgradients"},
        {"/", "/webgradients", "/webgradients"},
        {"/settings", "index", "/settings/index"},
        {"/settings/index", "/webgradients", "/webgradients"},
        {"/settings/index", "../openSource", "/settings/openSource"},
        {"/a/b", "./c", "/a/b/c"},
        {"/", "../../x", "/x"},  // ".." above the root stays at the root
        {"/", "//settings//index/", "/settings/index"},  // empty components and trailing "/" go
        {"/webgradients", "", "/webgradients"},  // the empty path is the base itself
        {"/", "/", "/"},
    };
    // Results go through std::string so a mismatch prints as readable text.
    for (const Case &row : cases) {
        EXPECT_EQ(resolvePath(QString::fromUtf8(row.base), QString::fromUtf8(row.path)).toStdString(), row.expected)
            << "base " << row.base << ", path " << row.path;
    }
}

TEST(RoutePattern, MatchesWholePathsAndTrailingWildcards)
{
    struct Case {
        const char *pattern;
        const char *enclosing;
        const char *path;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"webgradients", "/", "/webgradients", true},
        {"webgradients", "/", "/webgradients/5", false},  // whole path, never a prefix
        {"webgradients", "/", "/", false},
        {"webgradients", "/", "/webgradientsx", false},
        {"settings/*", "/", "/settings", true},  // the path before the "*"
        {"settings/*", "/", "/settings/index", true},
        {"settings/*", "/", "/settings/a/b", true},  // and everything below it
        {"settings/*", "/", "/settingsx", false},
        {"settings/*", "/", "/", false},
        {"*", "/", "/", true},
        {"*", "/", "/any/path/at/all", true},
        {"*", "/settings", "/webgradients", true},  // "*" alone matches every path
        {"index", "/settings", "/settings/index", true},  // relative joins the enclosing path
        {"index", "/settings", "/index", false},
        {"/settings/openSource", "/settings", "/settings/openSource", true},  // absolute stays
        {"/settings/openSource", "/settings", "/settings/openSource/x", false},
        {"/*", "/", "/", true},
        {"/*", "/", "/x/y", true},
    };
    for (const Case &row : cases) {
        // A relative pattern is joined onto the enclosing route's path before matching; an
        // absolute one ignores it.
        const RoutePattern pattern(QString::fromUtf8(row.pattern), QString::fromUtf8(row.enclosing));
        EXPECT_EQ(pattern.matches(QString::fromUtf8(row.path)), row.matches)
            << "pattern " << row.pattern << " in " << row.enclosing << ", path " << row.path;
    }
}

TEST(RoutePattern, BasePathIsWhatNestedRoutesJoin)
{
    EXPECT_EQ(RoutePattern(QStringLiteral("settings/*")).basePath(), QStringLiteral("/settings"));
    EXPECT_EQ(RoutePattern(QStringLiteral("webgradients")).basePath(), QStringLiteral("/webgradients"));
    EXPECT_EQ(RoutePattern(QStringLiteral("/*")).basePath(), QStringLiteral("/"));
}

// gtest prints std::string vectors on failure, which it cannot do for a QStringList.
std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> result;
    for (const QString &entry : list) {
        result.push_back(entry.toStdString());
    }
    return result;
}

using Paths = std::vector<std::string>;

TEST(Navigator, StartsAtTheInitialPath)
{
    // A default-constructed navigator already has the root as its one history entry.
    const Navigator navigator;
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/"));
    EXPECT_EQ(toStd(navigator.history()), Paths{"/"});
    EXPECT_TRUE(navigator.forwardStack().isEmpty());
}

TEST(Navigator, HistoryAfterNavigationsAndGoingBack)
{
    // One script of steps, each checked against the history, forward stack and signals it gives.
    enum class Step { push, replace, back };
    struct Case {
        Step step;
        const char *path;  // the path to navigate to, or the count for going back
        Paths history;
        Paths forward;
        const char *changedTo;  // the pathChanged payload, or nullptr when none is expected
    };
    // The forward stack lists pages in the order they were left, the one left most recently last;
    // a push to the current path changes nothing and emits nothing.
    const std::vector<Case> script = {
        {Step::replace, "/webgradients", {"/webgradients"}, {}, "/webgradients"},  // start-up redirect
        {Step::push, "/webgradients", {"/webgradients"}, {}, nullptr},  // already current
        {Step::push, "/uigradients", {"/webgradients", "/uigradients"}, {}, "/uigradients"},
        {Step::push, "/settings/index", {"/webgradients", "/uigradients", "/settings/index"}, {}, "/settings/index"},
        {Step::push,
         "../changeLanguage",
         {"/webgradients", "/uigradients", "/settings/index", "/settings/changeLanguage"},
         {},
         "/settings/changeLanguage"},
        {Step::back,
         "1",
         {"/webgradients", "/uigradients", "/settings/index"},
         {"/settings/changeLanguage"},
         "/settings/index"},
        {Step::back,
         "1",
         {"/webgradients", "/uigradients"},
         {"/settings/changeLanguage", "/settings/index"},
         "/uigradients"},
        {Step::push,
         "/settings/index",
         {"/webgradients", "/uigradients", "/settings/index"},
         {},
         "/settings/index"},  // a navigation empties the forward stack
        {Step::replace,
         "/settings/openSource",
         {"/webgradients", "/uigradients", "/settings/openSource"},
         {},
         "/settings/openSource"},
        {Step::back, "2", {"/webgradients"}, {"/settings/openSource", "/uigradients"}, "/webgradients"},
        {Step::back, "1", {"/webgradients"}, {"/settings/openSource", "/uigradients"}, nullptr},  // one entry
        {Step::push, "/settings", {"/webgradients", "/settings"}, {}, "/settings"},
        {Step::back, "0", {"/webgradients", "/settings"}, {}, nullptr},
        // Going back by more than the history holds empties it; the initial path is current again.
        {Step::back, "5", {}, {"/settings", "/webgradients"}, "/"},
        {Step::replace, "/uigradients", {"/uigradients"}, {}, "/uigradients"},  // empty history: appends
    };

    Navigator navigator;
    // The spy records each pathChanged emission with its arguments; it is cleared before every
    // step, so counts are per step.
    QSignalSpy changes(&navigator, &Navigator::pathChanged);
    int stepNumber = 0;
    for (const Case &row : script) {
        ++stepNumber;
        changes.clear();
        // For back steps the path field holds the count as text, parsed with toInt.
        const QString argument = QString::fromUtf8(row.path);
        switch (row.step) {
        case Step::push:
            navigator.navigate(argument, HistoryMode::push);
            break;
        case Step::replace:
            navigator.navigate(argument, HistoryMode::replace);
            break;
        case Step::back:
            navigator.goBack(argument.toInt());
            break;
        }
        EXPECT_EQ(toStd(navigator.history()), row.history) << "step " << stepNumber;
        EXPECT_EQ(toStd(navigator.forwardStack()), row.forward) << "step " << stepNumber;
        if (row.changedTo == nullptr) {
            EXPECT_EQ(changes.count(), 0) << "step " << stepNumber;
        } else {
            // ASSERT rather than EXPECT, since first() below needs at least one recorded emission.
            ASSERT_EQ(changes.count(), 1) << "step " << stepNumber;
            // The first recorded emission, then its first argument, the new path.
            EXPECT_EQ(changes.first().first().toString().toStdString(), row.changedTo) << "step " << stepNumber;
            EXPECT_EQ(navigator.currentPath().toStdString(), row.changedTo) << "step " << stepNumber;
        }
    }
}

}  // namespace
