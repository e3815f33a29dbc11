#pragma once

#include <QString>

struct ProcessorLink;

// The layer order of the multi-image modes in the record: `windowLayer`, `layerOrder` and the
// text the page shows above its canvas.

// Image n to the top of windowLayer, then the new code. With three images an image already on
// top changes nothing; an image that is not in the order (the read-back found no valid code)
// changes nothing either.
void RaiseImage(ProcessorLink& link, int n);

// layerOrder := the code of windowLayer; kept when the order has none.
void EncodeLayerOrder(ProcessorLink& link);

// "4->3->2->1" or "3->2->1": the images from the top layer down.
QString LayerText(const ProcessorLink& link);
