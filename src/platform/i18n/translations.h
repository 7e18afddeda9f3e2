#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QTranslator;

namespace hb::i18n {

// For each language with a table, the path of the compiled Qt Linguist table (.qm) to load for it,
// usually a resource path such as ":/i18n/app_zh_CN.qm". Keyed by locale identifier ("zh_CN").
using TablePaths = std::map<QString, QString>;

// The interface language of the whole application. English is the source text, so "en" needs no
// table; a language with a table installs it and Qt's own table for that language (for Qt's
// dialogs and context menus). Installing or removing a translator makes Qt send
// QEvent::LanguageChange to every widget, which re-sets its texts in changeEvent: the screen stays
// where it is. A table that cannot be loaded leaves the English texts and logs one warning
// (category "huebloom.i18n").
class Translations {
public:
    explicit Translations(TablePaths tables);
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // Switches to the language of `localeIdentifier`: one of the tables' identifiers, or English
    // for anything else. Does nothing when that language is already in place. Needs a
    // QCoreApplication.
    void apply(const QString &localeIdentifier);

    [[nodiscard]] const QString &current() const { return m_current; }

private:
    void removeInstalled();

    TablePaths m_tables;
    QString m_current = QStringLiteral("en");
    std::unique_ptr<QTranslator> m_appTranslator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

// `base` with a Simplified Chinese family added behind its own ones for "zh_CN", and without it for
// any other language. Han glyph fallback otherwise follows the process's LANG, which may pick a
// Japanese or Traditional Chinese face, or none. Latin text, digits and symbols keep the face they
// have in English (a generic family name is resolved first); only Han falls back to the Chinese
// family. Needs a QGuiApplication.
[[nodiscard]] QFont fontForLanguage(const QFont &base, const QString &localeIdentifier);

}  // namespace hb::i18n
