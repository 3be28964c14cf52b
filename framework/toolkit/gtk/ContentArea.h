#pragma once

#include "toolkit/Geometry.h"

#include <gtk/gtk.h>

// A window's content area: places each child at its own frame, in content coordinates, and clips what lies
// outside. It asks for no minimum size of its own, so the controls never keep a window from shrinking;
// the window's minimum comes from the size request that the window peer sets on it.
namespace framework::toolkit::gtk {

// Told, during the area's allocation, that its size changed. It must not change widgets from there.
using ContentAreaResized = void (*)(int width, int height, gpointer data) noexcept;

GtkWidget* ContentAreaNew();
// The size the area asks for when nothing constrains it (the window's content size).
void ContentAreaSetNaturalSize(GtkWidget* area, int width, int height);
void ContentAreaSetResizedCallback(GtkWidget* area, ContentAreaResized callback, gpointer data);
// The size of the last allocation, or the natural size before the first.
Size ContentAreaSize(GtkWidget* area);

void ContentAreaAdd(GtkWidget* area, GtkWidget* child);
// A child's frame is kept on the child, so it may be set before the child is added.
void ContentAreaSetChildFrame(GtkWidget* child, Rect frame);

} // namespace framework::toolkit::gtk
