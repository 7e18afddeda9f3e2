#pragma once

// The kind of device the app runs on. The numbers are fixed: they are what the app stores and
// reports for each kind.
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
