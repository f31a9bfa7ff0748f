/*
 * Paints a window's child with translucency and rounded corners: the whole surface is first
 * cleared to transparent, then the child is drawn through a rounded-rectangle clip.
 */
#include "shell/gtk/see_through.hpp"

#include <algorithm>
#include <numbers>

namespace korvane::shell::gtk {
namespace {

// The radius is clamped so the corners never overlap: width 100, height 40 and radius 30 give r =
// 20, so the short sides become half circles; the arcs run clockwise from the top right.
void rounded_rectangle(cairo_t* cr, double width, double height, double radius) {
  double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
  constexpr double quarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, width - r, r, r, -quarter, 0);
  cairo_arc(cr, width - r, height - r, r, 0, quarter);
  cairo_arc(cr, r, height - r, r, quarter, 2 * quarter);
  cairo_arc(cr, r, r, r, 2 * quarter, 3 * quarter);
  cairo_close_path(cr);
}

}  // namespace

void draw_see_through(GtkContainer* window, cairo_t* cr, int width, int height, double radius, double opacity) {
  cairo_save(cr);
  // SOURCE replaces the pixels, alpha included, instead of blending over them, so painting
  // transparent black actually clears; restore puts the operator back before the child draws.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
  // The clear comes first, so with no child or an opacity of 0 the window is left fully
  // transparent.
  if (child == nullptr || opacity <= 0) return;

  cairo_save(cr);
  rounded_rectangle(cr, width, height, radius);
  cairo_clip(cr);
  if (opacity >= 1) {
    gtk_container_propagate_draw(window, child, cr);
  } else {
    // Below full opacity the child is drawn into a group and that group is painted at the alpha.
    cairo_push_group(cr);
    gtk_container_propagate_draw(window, child, cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
  }
  cairo_restore(cr);
}

}  // namespace korvane::shell::gtk
