#pragma once

#include <filesystem>

#include "drawing/png/png.h"

namespace hb::bench {

// Encodes and writes a picture as the app's photo library does: a new temporary file, flushed to
// the disk, renamed into place. False when encoding or writing fails.
bool savePng(const std::filesystem::path &path, const png::PremultipliedRgbaView &view);

}  // namespace hb::bench
