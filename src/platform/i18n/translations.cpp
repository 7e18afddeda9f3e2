#include "platform/i18n/translations.h"

#include <QFontInfo>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QTranslator>

#include <utility>

namespace hb::i18n {

namespace {

Q_LOGGING_CATEGORY(i18nLog, "huebloom.i18n")

const QString chineseIdentifier = QStringLiteral("zh_CN");

// In order of preference; the first one installed draws the Han glyphs.
const QStringList chineseFamilies = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};

}  // namespace

Translations::Translations(TablePaths tables) : m_tables(std::move(tables)) {}

Translations::~Translations() { removeInstalled(); }

void Translations::apply(const QString &localeIdentifier)
{
    const auto table = m_tables.find(localeIdentifier);
    const QString wanted = table != m_tables.end() ? localeIdentifier : QStringLiteral("en");
    if (wanted == m_current) {
        return;
    }
    removeInstalled();
    m_current = wanted;
    if (table == m_tables.end()) {
        return;
    }

    auto appTranslator = std::make_unique<QTranslator>();
    if (appTranslator->load(table->second)) {
        QCoreApplication::installTranslator(appTranslator.get());
        m_appTranslator = std::move(appTranslator);
    } else {
        // Only a broken build gets here; the English texts stay readable.
        qCWarning(i18nLog).noquote()
            << QStringLiteral("the %1 table is missing from the resources (%2)").arg(wanted, table->second);
    }

    // Qt's own table comes from the system (qt6-translations-l10n) and may well be absent.
    auto qtTranslator = std::make_unique<QTranslator>();
    if (qtTranslator->load(QStringLiteral("qtbase_") + wanted, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTranslator.get());
        m_qtTranslator = std::move(qtTranslator);
    }
}

void Translations::removeInstalled()
{
    for (std::unique_ptr<QTranslator> *translator : {&m_appTranslator, &m_qtTranslator}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}

QFont fontForLanguage(const QFont &base, const QString &localeIdentifier)
{
    QStringList families = base.families();
    if (families.isEmpty()) {
        families.append(base.family());
    }
    for (const QString &family : chineseFamilies) {
        families.removeAll(family);
    }
    if (localeIdentifier == chineseIdentifier) {
        // A generic name such as "Sans Serif" is no family of its own, so Qt would pass over it and
        // take the Chinese family for every glyph, Latin ones included (with no bold face, the
        // bold would go too). The family the Latin text has in English goes first instead, and
        // only what it cannot draw (Han) falls back to the Chinese family.
        QFont latin = base;
        latin.setFamilies(families);
        const QString resolved = QFontInfo(latin).family();
        if (!resolved.isEmpty() && !families.contains(resolved)) {
            families.prepend(resolved);
        }
        families.append(chineseFamilies);
    }
    QFont font = base;
    font.setFamilies(families);
    return font;
}

}  // namespace hb::i18n
