#include "platform/photos/photo_library.h"

#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/publish.h"
#include "platform/files/standard_folders.h"
#include "platform/photos/access_prompt_p.h"
#include "platform/photos/asset_writer_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cassert>
#include <mutex>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(photosLog)

namespace hb::photos {

void ChangeRequest::creationRequestForAssetFromImage(render::Image image) { m_images.push_back(std::move(image)); }

QString Error::domain() { return QStringLiteral("HBPhotosErrorDomain"); }

LibraryOptions LibraryOptions::standard()
{
    const QString pictures = files::writableLocation(QStandardPaths::PicturesLocation);
    LibraryOptions options;
    options.assetFolder = pictures + QLatin1Char('/') + QCoreApplication::applicationName();
    options.authorizationFile = files::writableLocation(QStandardPaths::AppDataLocation) +
                                QStringLiteral("/privacy/photo-library-authorization");
    return options;
}

namespace {

// The statuses this library keeps; anything else is "not determined", so a damaged or foreign
// value asks again rather than granting or refusing on a guess. Limited is not kept: a folder has
// no limited access, and a save that meets "limited" asks without ever being granted.
AuthorizationStatus keptStatus(int value)
{
    switch (static_cast<AuthorizationStatus>(value)) {
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
    case AuthorizationStatus::authorized:
        return static_cast<AuthorizationStatus>(value);
    case AuthorizationStatus::notDetermined:
    case AuthorizationStatus::limited:
        break;
    }
    return AuthorizationStatus::notDetermined;
}

AuthorizationStatus readStatus(const QString &path)
{
    // Never blocks: a FIFO at the path reads as unreadable.
    const files::ReadResult read = files::readRegularFile(QFile::encodeName(path).toStdString());
    if (read.outcome != files::ReadResult::Outcome::read) {
        return AuthorizationStatus::notDetermined;
    }
    bool isNumber = false;
    const int value =
        QString::fromLatin1(QByteArray::fromStdString(read.bytes.substr(0, 32))).trimmed().toInt(&isNumber);
    return isNumber ? keptStatus(value) : AuthorizationStatus::notDetermined;
}

void writeStatus(const QString &path, AuthorizationStatus status)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(rawValue(status)) + '\n');
        if (file.commit()) {
            return;
        }
    }
    // The answer still holds for this run; the person is asked again at the next launch.
    qCWarning(photosLog) << "cannot keep the photo library authorisation in" << path << file.errorString();
}

}  // namespace

struct PhotoLibrary::State {
    explicit State(LibraryOptions libraryOptions) : options(std::move(libraryOptions))
    {
        if (!options.prompt) {
            options.prompt = std::make_shared<detail::DialogAuthorizationPrompt>();
        }
        status = readStatus(options.authorizationFile);
        worker.post([folder = options.assetFolder] { detail::removeLeftOverTemporaries(folder); });
    }

    AuthorizationStatus currentStatus()
    {
        std::lock_guard lock(mutex);
        return status;
    }

    void store(AuthorizationStatus newStatus)
    {
        std::lock_guard lock(mutex);
        status = keptStatus(rawValue(newStatus));
        writeStatus(options.authorizationFile, status);
    }

    LibraryOptions options;
    std::mutex mutex;
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    // Last member: destroyed first, so the work it finishes still sees the rest.
    dispatch::SerialQueue worker;
};

PhotoLibrary::PhotoLibrary(LibraryOptions options) : m_state(std::make_shared<State>(std::move(options))) {}

PhotoLibrary::~PhotoLibrary() = default;

PhotoLibrary &PhotoLibrary::shared()
{
    static PhotoLibrary library(LibraryOptions::standard());
    return library;
}

AuthorizationStatus PhotoLibrary::authorizationStatus() const { return m_state->currentStatus(); }

void PhotoLibrary::setAuthorizationStatus(AuthorizationStatus status) { m_state->store(status); }

void PhotoLibrary::requestAuthorization(AuthorizationHandler handler)
{
    assert(handler && "an authorisation request needs a handler");
    const std::weak_ptr<State> weakState = m_state;
    if (m_state->currentStatus() != AuthorizationStatus::notDetermined) {
        m_state->worker.post(
            [state = m_state.get(), handler = std::move(handler)] { handler(state->currentStatus()); });
        return;
    }
    // The prompt is a window: it is shown from the main thread, after this call has returned.
    dispatch::post([weakState, handler = std::move(handler)]() mutable {
        const std::shared_ptr<State> state = weakState.lock();
        if (!state) {
            return;
        }
        // An earlier request may have been answered while this one waited.
        if (state->currentStatus() == AuthorizationStatus::notDetermined) {
            switch (state->options.prompt->askForAccess(state->options.assetFolder)) {
            case PromptAnswer::allow:
                state->store(AuthorizationStatus::authorized);
                break;
            case PromptAnswer::dontAllow:
                state->store(AuthorizationStatus::denied);
                break;
            case PromptAnswer::none:
                // No answer is not a refusal: the next save asks again.
                break;
            }
        }
        state->worker.post([state = state.get(), handler = std::move(handler)] { handler(state->currentStatus()); });
    });
}

void PhotoLibrary::performChanges(ChangeBlock changes, ChangeCompletion completion)
{
    assert(changes && completion && "a change needs a change block and a completion");
    m_state->worker.post([state = m_state.get(), changes = std::move(changes), completion = std::move(completion)] {
        ChangeRequest request;
        changes(request);
        std::optional<Error> error =
            detail::writeAssets(state->options.assetFolder, request.images(), state->options.writeStepHook);
        const bool success = !error.has_value();
        completion(success, std::move(error));
    });
}

const QString &PhotoLibrary::assetFolder() const { return m_state->options.assetFolder; }

bool PhotoLibrary::isWorkerThread() const { return m_state->worker.isCurrent(); }

}  // namespace hb::photos
