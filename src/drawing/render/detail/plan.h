#pragma once

#include "drawing/graphics/layer.h"
#include "drawing/render/detail/kernel_plan.h"

#include <memory>
#include <vector>

namespace hb::render::detail {

// A layer tree flattened into drawing operations in painting order, with the storage the
// operations point into.
class Plan {
public:
    Plan(const graphics::Layer &root, double scale, int width, int height, Backdrop backdrop);
    Plan(const Plan &) = delete;
    Plan &operator=(const Plan &) = delete;

    const KernelPlan &kernelPlan() const { return m_kernelPlan; }
    const std::vector<KernelOp> &ops() const { return m_ops; }

    // For every row, 1 when all its pixels have the same colour: each operation on the row covers
    // the whole width and does not vary along x.
    std::vector<std::uint8_t> uniformRows() const;
    // True when the right half of `row` is the mirror image of its left half, pixel for pixel.
    bool isRowSymmetric(int row) const;
    // Whether the kernels draw `row` in double precision.
    bool needsFullPrecision(int row) const;
    // Numbers that fix a row's pixels: two rows with equal keys are drawn identically. A key is
    // rowKeySize() numbers.
    std::size_t rowKeySize() const;
    void rowKey(int row, double *key) const;

private:
    void addLayer(const graphics::Layer &layer, double offsetX, double offsetY);
    void addGradient(const graphics::GradientLayer &layer, KernelOp op);
    void finish();

    double m_scale;
    int m_width;
    int m_height;
    Backdrop m_backdrop;
    std::vector<KernelOp> m_ops;
    std::vector<std::unique_ptr<std::vector<KernelSegment>>> m_segments;
    std::vector<std::unique_ptr<std::vector<double>>> m_columnTerms;
    std::vector<std::unique_ptr<std::vector<float>>> m_columnTermsSingle;
    std::vector<bool> m_uniformAlongX;
    std::vector<bool> m_symmetricSingle;  // mirror-symmetric about the image's vertical centre line
    std::vector<bool> m_symmetricFull;
    std::vector<std::uint8_t> m_fullRows;  // per row: 1 when drawn in double precision
    KernelPlan m_kernelPlan;
};

}  // namespace hb::render::detail
