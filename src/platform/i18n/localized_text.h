#pragma once

#include <QCoreApplication>
#include <QString>

namespace hb::i18n {

// A text to show in the interface language: a translation context and the English text that is
// the key. Kept unresolved so a widget can look it up again when the language changes. Mark the
// key with QT_TRANSLATE_NOOP(context, key) where it is written so that lupdate collects it.
struct LocalizedText {
    const char *context = "";
    const char *key = "";

    [[nodiscard]] QString text() const { return QCoreApplication::translate(context, key); }
};

}  // namespace hb::i18n
