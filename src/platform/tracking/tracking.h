#pragma once

#include <QString>

#include <functional>

// Tracking authorisation and the advertising identifier. This platform has no tracking and no
// advertising identifier: every request is answered "denied", and the identifier is all zeros,
// which is what such a platform reports when tracking is not authorised.
namespace hb::tracking {

enum class AuthorizationStatus : unsigned {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorized = 3,
};

constexpr unsigned rawValue(AuthorizationStatus status) { return static_cast<unsigned>(status); }

// Asks for authorisation. `completion` runs once, on a worker thread (never the caller's thread,
// never synchronously), with AuthorizationStatus::denied. Whatever it touches of the GUI must be
// posted back to the main thread.
void requestTrackingAuthorization(std::function<void(AuthorizationStatus status)> completion);

// The device's advertising identifier as UUID text: "00000000-0000-0000-0000-000000000000".
QString advertisingIdentifier();

}  // namespace hb::tracking
