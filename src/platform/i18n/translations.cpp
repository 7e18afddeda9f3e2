#include "platform/i18n/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QTranslator>

namespace hb::i18n {

namespace {

Q_LOGGING_CATEGORY(i18nLog, "huebloom.i18n")

const QString chineseIdentifier = QStringLiteral("zh_CN");

// In order of preference; the first one installed draws the Han glyphs.
const QStringList chineseFamilies = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};

}  // namespace

Translations::Translations() = default;

Translations::~Translations()
{
    removeInstalled();
}

void Translations::apply(const QString &localeIdentifier)
{
    const QString wanted = localeIdentifier == chineseIdentifier ? chineseIdentifier : QStringLiteral("en");
    if (wanted == m_current) {
        return;
    }
    removeInstalled();
    m_current = wanted;
    if (wanted != chineseIdentifier) {
        return;
    }

    auto appTranslator = std::make_unique<QTranslator>();
    if (appTranslator->load(QStringLiteral(":/i18n/huebloom_zh_CN.qm"))) {
        QCoreApplication::installTranslator(appTranslator.get());
        m_appTranslator = std::move(appTranslator);
    } else {
        // Only a broken build gets here; the English texts stay readable.
        qCWarning(i18nLog, "the Simplified Chinese table is missing from the resources");
    }

    // Qt's own table comes from the system (qt6-translations-l10n) and may well be absent.
    auto qtTranslator = std::make_unique<QTranslator>();
    if (qtTranslator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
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
        families.append(chineseFamilies);
    }
    QFont font = base;
    font.setFamilies(families);
    return font;
}

}  // namespace hb::i18n
