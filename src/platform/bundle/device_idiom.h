#pragma once

// The kind of device the app runs on, numbered as the original platform numbers its idioms.
namespace hb::device {

enum class UserInterfaceIdiom : int {
    unspecified = -1,
    phone = 0,
    pad = 1,
    tv = 2,
    carPlay = 3,
    mac = 5,
    vision = 6,
};

// A desktop reports the Mac idiom.
constexpr UserInterfaceIdiom currentIdiom() { return UserInterfaceIdiom::mac; }

}  // namespace hb::device
