#pragma once

#include "drawing/graphics/layer.h"

#include <QPainter>
#include <QRectF>

// The peer of our renderer in the benchmarks: a catalog layer tree drawn with QPainter, as a Qt
// app would draw it.
namespace hb::bench {

// Draws `layer` and its sublayers into `rect`. Every layer of a sized catalog tree covers the whole
// image, so each is one fill of it: the gradient in unit space under a brush transform that
// stretches it to the image, composited with the layer's blend mode.
void qtDrawLayer(QPainter &painter, const graphics::Layer &layer, const QRectF &rect);

}  // namespace hb::bench
