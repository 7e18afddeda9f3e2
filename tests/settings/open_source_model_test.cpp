/*
 * Tests the licence list loader and the entry encoder. LoadingIsAllOrNothing feeds a table of
 * resources through a counting reader lambda into LicenseList, and expects either every entry in
 * file order or an empty list. ReadOnceAndKept checks that the reader runs lazily, at most once,
 * and that list() hands back the same kept vector. The last test checks that encode writes one
 * entry's four members and nothing else. The alpha and beta entries serve as the expected values
 * throughout.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <optional>
#include <vector>

#include "settings/open_source_model.h"

namespace {

using hb::settings::LicenseList;
using hb::settings::OpenSourceModel;

// These match alphaJson and betaJson member for member, so equality with a parsed entry shows that
// name, text, type and version were each read into the right field.
const OpenSourceModel alpha{"Alpha", "Permission is granted.", "MIT", "1.0"};
const OpenSourceModel beta{"Beta", "Line one\nLine two", "ISC", "2.3.4"};

// Each failing case carries a single fault, and one bad entry empties the whole result. In "second
// entry's version is a number", a valid alpha comes first, yet the expected list is {}.
TEST(OpenSourceModel, LoadingIsAllOrNothing)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> resource;
        std::vector<OpenSourceModel> expected;
    };
    const QByteArray alphaJson = R"({"name":"Alpha","text":"Permission is granted.","type":"MIT","version":"1.0"})";
    // The \n here is a JSON escape inside a raw string, so the parsed text holds a real newline
    // and equals beta's "Line one\nLine two".
    const QByteArray betaJson = R"({"name":"Beta","text":"Line one\nLine two","type":"ISC","version":"2.3.4"})";
    const std::vector<Case> cases = {
        {"no resource", std::nullopt, {}},
        {"not JSON", QByteArray("this is not JSON"), {}},
        {"truncated", "[" + alphaJson, {}},
        {"an object, not an array", alphaJson, {}},
        {"a string, not an array", QByteArray(R"("Alpha")"), {}},
        {"the empty array", QByteArray("[]"), {}},
        {"two good entries, in file order", "[" + betaJson + "," + alphaJson + "]", {beta, alpha}},
        {"extra members are ignored",
         QByteArray(R"([{"url":"https://example.org","name":"Alpha","text":"Permission is granted.",)"
                    R"("type":"MIT","version":"1.0","year":2017}])"),
         {alpha}},
        {"second entry's version is a number",
         "[" + alphaJson + R"(,{"name":"B","text":"t","type":"MIT","version":1.0}])",
         {}},
        {"a member is null", QByteArray(R"([{"name":"A","text":null,"type":"MIT","version":"1"}])"), {}},
        {"a member is an object", QByteArray(R"([{"name":{},"text":"t","type":"MIT","version":"1"}])"), {}},
        {"a member is missing", QByteArray(R"([{"name":"A","text":"t","version":"1"}])"), {}},
        {"keys are case-sensitive", QByteArray(R"([{"Name":"A","text":"t","type":"MIT","version":"1"}])"), {}},
        {"an entry that is not an object", "[" + alphaJson + R"(,"Beta"])", {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        int reads = 0;
        // The lambda counts its calls, so reads == 1 shows the resource was read exactly once even
        // when the result is empty or the reader returns nullopt.
        const LicenseList licenses([&] {
            ++reads;
            return row.resource;
        });
        EXPECT_EQ(licenses.list(), row.expected);
        EXPECT_EQ(reads, 1);
    }
}

// The list is read on first access only: a second visit of the page, or a failed first read,
// reads nothing more.
TEST(OpenSourceModel, ReadOnceAndKept)
{
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "missing");
        int reads = 0;
        const LicenseList licenses([&]() -> std::optional<QByteArray> {
            ++reads;
            if (!readable) {
                return std::nullopt;
            }
            return QByteArray(R"([{"name":"Alpha","text":"Permission is granted.","type":"MIT","version":"1.0"}])");
        });
        EXPECT_EQ(reads, 0) << "nothing is read before the first access";
        const std::vector<OpenSourceModel> &first = licenses.list();
        const std::vector<OpenSourceModel> &second = licenses.list();
        EXPECT_EQ(reads, 1);
        // Equal addresses show that list() returns a reference to one stored vector rather than
        // building a new one on each call.
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(first.size(), readable ? 1U : 0U);
    }
}

TEST(OpenSourceModel, EncodesExactlyTheFourKeys)
{
    const QJsonObject object = hb::settings::encode(beta);
    // QJsonObject::keys() comes back sorted, so comparing against this exact list also rules out
    // any fifth member.
    EXPECT_EQ(object.keys(), (QStringList{"name", "text", "type", "version"}));
    EXPECT_EQ(object.value("text").toString(), beta.text);
}

}  // namespace
