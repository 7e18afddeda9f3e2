#include "platform/tracking/tracking.h"

#include <QThreadPool>

#include <cassert>
#include <utility>

namespace hb::tracking {

void requestTrackingAuthorization(std::function<void(AuthorizationStatus status)> completion)
{
    assert(completion && "a tracking request needs a completion");
    // The pool is joined when the application object goes away, so an answer in flight at exit
    // finishes instead of being cut off mid-print.
    QThreadPool::globalInstance()->start(
        [completion = std::move(completion)] { completion(AuthorizationStatus::denied); });
}

QString advertisingIdentifier()
{
    // The null UUID, upper case as the platform writes UUIDs: what a device reports when
    // tracking is not authorised.
    return QStringLiteral("00000000-0000-0000-0000-000000000000");
}

}  // namespace hb::tracking
