#pragma once
// How the shell draws a see-through window. Its page is opaque: the engine's software path
// repaints a changed area of a page over what the area showed before instead of clearing it
// first, so a page with see-through pixels keeps faded copies of its earlier content (the
// engine's own compositor clears what it repaints, but loads the GL stack into the shared
// web process, tens of MiB). The window instead gets its translucency and rounded corners
// here: the page's picture clipped to a rounded rectangle and painted with the window's
// opacity, on a window with an alpha channel.
#include <gtk/gtk.h>

namespace korvane::shell::gtk {

// Draws `window`'s child, clipped to a rectangle of `width` x `height` with corners of
// `radius`, at `opacity` (0 draws nothing); everything outside the rectangle is cleared.
void draw_see_through(GtkContainer* window, cairo_t* cr, int width, int height, double radius, double opacity);

}  // namespace korvane::shell::gtk
