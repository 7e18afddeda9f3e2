/*
 * Tests writeFile against a real folder. A fixture gives each test a fresh directory under the
 * system temp path and removes it afterwards. Successful writes must decode to the drawn image,
 * replace an existing file and leave no other entry behind. Failed writes must return an error of
 * the right kind and leave every name and content in the folder as it was.
 */
#include "png_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace hb::png {
namespace {

namespace fs = std::filesystem;
using testing::decode;
using testing::Opacity;

std::vector<std::uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists only the top-level names, sorted, so whole folder states compare with one EXPECT_EQ.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class PngWriteFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel test processes and different tests out of
        // each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("huebloom-png-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that ended with the same folder name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(PngWriteFile, WritesAFileThatDecodesToTheImage)
{
    const auto image = testing::gradientImage(40, 30, Opacity::translucent, 8);
    const fs::path path = folder_ / "gradient.png";
    ASSERT_EQ(writeFile(path, image.view()), std::nullopt);

    // Exactly one entry shows that any intermediate file was removed or renamed away.
    EXPECT_EQ(namesIn(folder_), std::set<std::string>{"gradient.png"}) << "no temporary file left behind";
    const auto decoded = decode(readAll(path));
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(testing::compareWithDrawn(image, decoded.value()), "");
}

TEST_F(PngWriteFile, ReplacesAnExistingFile)
{
    const fs::path path = folder_ / "picture.png";
    // The stream is a temporary, so "old content" is flushed and the file closed before writeFile
    // runs.
    std::ofstream(path) << "old content";
    const auto image = testing::gradientImage(3, 3, Opacity::opaque);
    ASSERT_EQ(writeFile(path, image.view()), std::nullopt);
    // The written bytes must equal encode's output exactly, with nothing left of the old content.
    EXPECT_EQ(readAll(path), encode(image.view()).value());
    EXPECT_EQ(namesIn(folder_).size(), 1u);
}

TEST_F(PngWriteFile, FailsCleanly)
{
    // What lies in the folder before, by name and content; a failed write changes none of it.
    const fs::path existing = folder_ / "existing.png";
    std::ofstream(existing) << "keep me";
    // An empty directory, which also serves as a target path in one case and must stay empty.
    fs::create_directory(folder_ / "a folder");
    const auto image = testing::gradientImage(4, 4, Opacity::opaque);
    const std::uint8_t pixel[4] = {};

    const struct {
        const char* name;
        fs::path path;
        PremultipliedRgbaView view;
        ErrorKind kind;
    } cases[] = {
        {"missing folder", folder_ / "missing" / "picture.png", image.view(), ErrorKind::fileSystem},
        {"target is a folder", folder_ / "a folder", image.view(), ErrorKind::fileSystem},
        {"path names no file", folder_ / "", image.view(), ErrorKind::fileSystem},
        {"empty image over an existing file", existing, {pixel, 0, 0, 0}, ErrorKind::invalidImage},
    };
    for (const auto& [name, path, view, kind] : cases) {
        SCOPED_TRACE(name);
        // writeFile returns no value on success and an error otherwise.
        const auto error = writeFile(path, view);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, kind) << error->message;
        // Checked after every case, so a file left by any earlier case fails here too.
        EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"a folder", "existing.png"}));
        EXPECT_TRUE(fs::is_empty(folder_ / "a folder"));
        const auto content = readAll(existing);
        EXPECT_EQ(std::string(content.begin(), content.end()), "keep me");
    }
}

}  // namespace
}  // namespace hb::png
