#include "platform/photos/access_prompt_p.h"

#include "platform/photos/path_lines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hb::photos::detail {

namespace {

// The width of the prompt's text, in points: the folder's path is broken into lines to fit it.
constexpr int textWidth = 320;
constexpr int iconSize = 64;

// Every text in the prompt is shown as it is: a folder name from user-dirs.dirs or an app name
// that looks like markup must not be rendered as markup.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace

PromptAnswer DialogAuthorizationPrompt::askForAccess(const QString &assetFolder)
{
    // Each text is marked where it is written, so lupdate collects it into the string table.
    const auto localized = [](const char *text) {
        return QCoreApplication::translate("hb::photos::PhotoLibrary", text);
    };
    // A child of the window the user works in, so the prompt opens centred over it and stays
    // above it rather than as a window of its own somewhere on the screen.
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Photos")));

    auto *icon = new QLabel(&box);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel *heading =
        plainLabel(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "“%1” Would Like to Add to Your Photos"))
                       .arg(QGuiApplication::applicationDisplayName()),
                   &box);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    QLabel *message = plainLabel(
        localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Pictures will be saved in this folder:")), &box);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);

    // Not word-wrapped: a label would break the path at a hyphen inside a name.
    QLabel *folder = plainLabel(QString(), &box);
    folder->setObjectName(QStringLiteral("folder"));
    folder->setText(pathLines(assetFolder, folder->fontMetrics(), textWidth).join(QLatin1Char('\n')));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(&box);
    QPushButton *refuse = buttons->addButton(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Don’t Allow")),
                                             QDialogButtonBox::RejectRole);
    QPushButton *allow = buttons->addButton(localized(QT_TRANSLATE_NOOP("hb::photos::PhotoLibrary", "Allow")),
                                            QDialogButtonBox::AcceptRole);
    allow->setDefault(true);
    // Only the two buttons answer; Escape and closing the window reject, which is no answer.
    constexpr int allowed = QDialog::Accepted;
    constexpr int refused = QDialog::Accepted + 1;
    QObject::connect(allow, &QPushButton::clicked, &box, [&box] { box.done(allowed); });
    QObject::connect(refuse, &QPushButton::clicked, &box, [&box] { box.done(refused); });

    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(message);
    text->addWidget(folder);
    text->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    auto *layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    heading->setMinimumWidth(textWidth);

    switch (box.exec()) {
    case allowed:
        return PromptAnswer::allow;
    case refused:
        return PromptAnswer::dontAllow;
    default:
        return PromptAnswer::none;
    }
}

}  // namespace hb::photos::detail
