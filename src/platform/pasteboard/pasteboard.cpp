#include "platform/pasteboard/pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cassert>

namespace hb::pasteboard {
namespace {

QClipboard &clipboard()
{
    QClipboard *board = QGuiApplication::clipboard();
    assert(board != nullptr && "the pasteboard needs a QGuiApplication");
    return *board;
}

}  // namespace

Pasteboard &Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

// The clipboard selection, not the X11 primary selection: that is what other programs paste with
// their Paste command.
void Pasteboard::setString(const QString &text) { clipboard().setText(text, QClipboard::Clipboard); }

QString Pasteboard::string() const { return clipboard().text(QClipboard::Clipboard); }

}  // namespace hb::pasteboard
