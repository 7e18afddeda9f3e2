#pragma once

#include <QString>

// The general pasteboard: the desktop's clipboard, which every other program reads. Text put here
// stays readable by others while this process runs (the desktop's clipboard manager, where there
// is one, keeps it after). Main thread only; needs a QGuiApplication.
namespace hb::pasteboard {

class Pasteboard {
public:
    // The desktop's clipboard.
    static Pasteboard &general();

    // Replaces whatever the clipboard holds with the text.
    void setString(const QString &text);

    // The clipboard's text, whichever program put it there; empty when it holds no text.
    QString string() const;

private:
    Pasteboard() = default;
};

}  // namespace hb::pasteboard
