// The likes-list text: any text either reads as a list that writes back to text reading as the
// same list, or is refused. Any list writes to text that reads back as itself.

#include "stored_settings/likes_list.h"
#include "fuzz_support.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const auto list = hb::app::likesListFromText(text)) {
        const auto again = hb::app::likesListFromText(hb::app::likesListText(*list));
        FUZZ_CHECK(again && *again == *list);
    }

    hb::app::LikesList list(size / sizeof(std::int64_t));
    if (!list.empty())
        std::memcpy(list.data(), data, list.size() * sizeof(std::int64_t));
    const auto decoded = hb::app::likesListFromText(hb::app::likesListText(list));
    FUZZ_CHECK(decoded && *decoded == list);
    return 0;
}
