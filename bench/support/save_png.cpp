/*
 * Encodes the premultiplied view to PNG bytes, then hands them to the platform's replacing publish
 * under the target's folder and file name. It returns false when encoding fails or the result does
 * not report being published.
 */
#include "save_png.h"

#include "platform/files/publish.h"

namespace hb::bench {

bool savePng(const std::filesystem::path &path, const png::PremultipliedRgbaView &view)
{
    const auto encoded = png::encode(view);
    if (!encoded) {
        return false;
    }
    const auto &bytes = encoded.value();
    const files::PublishOptions options{".bench-", 0666, false, nullptr};
    return files::publishReplacing(path.parent_path().string(), path.filename().string(),
                                   {reinterpret_cast<const char *>(bytes.data()), bytes.size()}, options)
        .published();
}

}  // namespace hb::bench
