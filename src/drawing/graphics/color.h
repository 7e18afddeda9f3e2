#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace hb::graphics {

// A colour together with its colour model, the way the drawing platform keeps it: an RGB colour has
// four components (red, green, blue, alpha), a grayscale colour two (gray level, alpha). Code that
// asks "how many components" gets a different answer for the two, which some callers rely on
// (a grayscale colour is never "light" to the uiGradients light test).
class Color {
public:
    enum class Model { rgb, grayscale };

    // Opaque black in RGB; a default-constructed colour is a valid colour.
    constexpr Color() = default;

    static constexpr Color rgb(double red, double green, double blue, double alpha = 1.0)
    {
        return Color(Model::rgb, {red, green, blue, alpha});
    }

    static constexpr Color grayscale(double gray, double alpha = 1.0)
    {
        return Color(Model::grayscale, {gray, alpha, 0.0, 0.0});
    }

    // The named colours that the catalogs use.
    static constexpr Color white() { return grayscale(1.0); }
    static constexpr Color black() { return grayscale(0.0); }
    // The colour parser's fallback: gray level 0.5, alpha 1, grayscale model.
    static constexpr Color systemGray() { return grayscale(0.5); }

    constexpr Model model() const { return m_model; }
    constexpr std::size_t numberOfComponents() const { return m_model == Model::rgb ? 4 : 2; }

    // Component i in the model's order; i must be below numberOfComponents().
    constexpr double component(std::size_t i) const { return m_components[i]; }

    // Red, green, blue and alpha out of either model (a gray level gives equal red, green and blue).
    constexpr double red() const { return m_components[0]; }
    constexpr double green() const { return m_model == Model::rgb ? m_components[1] : m_components[0]; }
    constexpr double blue() const { return m_model == Model::rgb ? m_components[2] : m_components[0]; }
    constexpr double alpha() const { return m_model == Model::rgb ? m_components[3] : m_components[1]; }

    // Equality is by model and components: White in grayscale is not equal
    // to white in RGB.
    friend constexpr bool operator==(const Color &, const Color &) = default;

private:
    constexpr Color(Model model, std::array<double, 4> components) : m_model(model), m_components(components) {}

    Model m_model = Model::rgb;
    std::array<double, 4> m_components{0.0, 0.0, 0.0, 1.0};
};

}  // namespace hb::graphics
