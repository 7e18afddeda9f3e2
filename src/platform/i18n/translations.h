#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <memory>

class QTranslator;

namespace hb::i18n {

// The interface language of the whole application. English is the source text, so "en" needs no
// table; "zh_CN" installs the app's Simplified Chinese table and Qt's own (for its dialogs and
// context menus). Installing or removing a translator makes Qt send QEvent::LanguageChange to every
// widget, which re-sets its texts in changeEvent: the screen stays where it is.
class Translations {
public:
    Translations();
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // Switches to the language of `localeIdentifier` ("en" or "zh_CN"; anything else is English).
    // Does nothing when that language is already in place. Needs a QCoreApplication.
    void apply(const QString &localeIdentifier);

    [[nodiscard]] const QString &current() const { return m_current; }

private:
    void removeInstalled();

    QString m_current = QStringLiteral("en");
    std::unique_ptr<QTranslator> m_appTranslator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

// `base` with a Simplified Chinese family added behind its own ones for "zh_CN", and without it for
// any other language. Han glyph fallback otherwise follows the process's LANG, which may pick a
// Japanese or Traditional Chinese face, or none.
[[nodiscard]] QFont fontForLanguage(const QFont &base, const QString &localeIdentifier);

}  // namespace hb::i18n
