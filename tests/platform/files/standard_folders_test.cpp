/*
 * Checks that writableLocation builds the config, data and pictures folders from HOME,
 * XDG_CONFIG_HOME, XDG_DATA_HOME and the pictures line of user-dirs.dirs, and that relative or
 * empty values give way to the defaults under HOME. Each table row sets the two variables through
 * ScopedVariable and rewrites or removes the dirs file before the three lookups, so no row sees
 * another row's state.
 */
#include "platform/files/standard_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hb::files {
namespace {

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // Records whether the variable was set and its old value before overwriting it, so the
    // destructor can tell an empty old value from an unset one.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    // Held as a pointer, so the name passed in must outlive the object; the literals used here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// A private home folder with the given user-dirs.dirs; the XDG variables as each row says.
TEST(StandardFolders, InvalidXdgEntriesFallBackToTheDefaultFolders)
{
    // Static because QCoreApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "files_tests";
    static char *argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Huebloom"));

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME points at the temporary folder, so every expected path is built from h.
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home.path()));
    const QString h = home.path();
    // The dirs file is written into .config, which must exist before the first row opens the file.
    ASSERT_TRUE(QDir().mkpath(h + QStringLiteral("/.config")));

    struct Row {
        const char *name;
        QByteArray configHome;
        QByteArray dataHome;
        QByteArray picturesEntry;  // the user-dirs.dirs line, or empty for no file
        QString config;
        QString data;
        QString pictures;
    };
    // Example: in "valid entries" $HOME/Bilder is read as h + "/Bilder", while "pics" in the last
    // row is relative and falls back to h + "/Pictures".
    const Row rows[] = {
        {"all unset", "", "", "", h + "/.config/Huebloom", h + "/.local/share/Huebloom", h + "/Pictures"},
        {"valid entries", h.toUtf8() + "/.config", h.toUtf8() + "/d", "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
         h + "/.config/Huebloom", h + "/d/Huebloom", h + "/Bilder"},
        {"relative variables", "rel", "reldata", "", h + "/.config/Huebloom", h + "/.local/share/Huebloom",
         h + "/Pictures"},
        {"an empty pictures entry", "", "", "XDG_PICTURES_DIR=\"\"", h + "/.config/Huebloom",
         h + "/.local/share/Huebloom", h + "/Pictures"},
        {"a relative pictures entry", "", "", "XDG_PICTURES_DIR=\"pics\"", h + "/.config/Huebloom",
         h + "/.local/share/Huebloom", h + "/Pictures"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ScopedVariable config("XDG_CONFIG_HOME", row.configHome);
        const ScopedVariable data("XDG_DATA_HOME", row.dataHome);
        const QString dirs = h + QStringLiteral("/.config/user-dirs.dirs");
        // Removed first so that a file written for an earlier row cannot leak into a row that
        // expects none.
        QFile::remove(dirs);
        if (!row.picturesEntry.isEmpty()) {
            QFile file(dirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.picturesEntry + '\n');
        }
        EXPECT_EQ(writableLocation(QStandardPaths::AppConfigLocation), row.config);
        EXPECT_EQ(writableLocation(QStandardPaths::AppDataLocation), row.data);
        EXPECT_EQ(writableLocation(QStandardPaths::PicturesLocation), row.pictures);
    }
}

}  // namespace
}  // namespace hb::files
