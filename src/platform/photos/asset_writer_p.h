#pragma once

#include "platform/photos/photo_library.h"

#include <optional>
#include <vector>

namespace hb::photos::detail {

// Writes each image as a new PNG file in `folder`, made if missing. Each file is written to a
// temporary file, flushed, and then given a name that no file in the folder has, without ever
// replacing one, even when another writer picks the same name at the same moment. Either every
// image is stored or none is: on failure the files this call made are removed.
std::optional<Error> writeAssets(const QString &folder, const std::vector<render::Image> &images,
                                 const WriteStepHook &hook);

// Removes the hidden temporary files that writers killed in the middle of a picture left in
// `folder` (each a whole picture without a name); those of running processes stay.
void removeLeftOverTemporaries(const QString &folder);

}  // namespace hb::photos::detail
