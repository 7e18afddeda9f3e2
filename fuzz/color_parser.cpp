// The uiGradients colour parser: any text gives a valid opaque colour, never a crash.

#include "catalogs/uigradients/color_parser_p.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const hb::graphics::Color color = hb::ColorParser::colorFromHex(text);
    for (std::size_t i = 0; i < color.numberOfComponents(); ++i)
        FUZZ_CHECK(color.component(i) >= 0.0 && color.component(i) <= 1.0);
    FUZZ_CHECK(color.alpha() == 1.0);
    return 0;
}
