#pragma once

class UICanvasView;
class UICanvasWindowItem;

// What the pages on the shared canvas do alike: the wall editor and the matrix page lend a
// window of a previewed input the live picture of its channel and take it back; they and the
// configuration page fit the canvas into its view.
namespace CanvasPage {

// Lends the item a renderer of its source input when that input is on a preview channel.
void attachRenderer(UICanvasWindowItem *item);
// Takes the item's renderer off the item (and so out of the scene) and gives it back to the
// preview manager; nothing without one.
void releaseRenderer(UICanvasWindowItem *item);
// Scales the view so that the scene with a 400-unit margin fits, never above 1:1.
void zoomToFit(UICanvasView *view);

} // namespace CanvasPage
