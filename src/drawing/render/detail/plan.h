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
    Plan(const graphics::Layer& root, double scale, int width, int height, Backdrop backdrop);
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    const KernelPlan& kernelPlan() const { return kernelPlan_; }
    const std::vector<KernelOp>& ops() const { return ops_; }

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
    void rowKey(int row, double* key) const;

private:
    void addLayer(const graphics::Layer& layer, double offsetX, double offsetY);
    void addGradient(const graphics::GradientLayer& layer, KernelOp op);
    void finish();

    double scale_;
    int width_;
    int height_;
    Backdrop backdrop_;
    std::vector<KernelOp> ops_;
    std::vector<std::unique_ptr<std::vector<KernelSegment>>> segments_;
    std::vector<std::unique_ptr<std::vector<double>>> columnTerms_;
    std::vector<std::unique_ptr<std::vector<float>>> columnTermsSingle_;
    std::vector<bool> uniformAlongX_;
    std::vector<bool> symmetricSingle_;  // mirror-symmetric about the image's vertical centre line
    std::vector<bool> symmetricFull_;
    std::vector<std::uint8_t> fullRows_;  // per row: 1 when drawn in double precision
    KernelPlan kernelPlan_;
};

}  // namespace hb::render::detail
