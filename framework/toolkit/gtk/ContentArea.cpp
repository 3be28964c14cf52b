/*
 * Defines a GTK widget type that places its children at absolute frames instead of using a layout
 * manager. ContentAreaSetChildFrame stores each child's frame as qdata on the child, and
 * size_allocate reads it back for every laid-out child on each allocation, growing it to the
 * child's measured minimum. Measure reports a minimum of zero and the natural size set through
 * ContentAreaSetNaturalSize. Size_allocate records the allocation and calls the resize callback
 * only when the size differs from the last one.
 */
#include "toolkit/gtk/ContentArea.h"

#include <algorithm>
#include <limits>

namespace framework::toolkit::gtk {

namespace {

// The GtkWidget comes first so the struct can be cast to and from its parent instance; GObject
// zero-fills the rest, so allocated starts FALSE and resized starts null.
struct DorvoContentArea {
    GtkWidget parent;
    int naturalWidth;
    int naturalHeight;
    int allocatedWidth;
    int allocatedHeight;
    gboolean allocated;
    ContentAreaResized resized;
    gpointer resizedData;
};

struct DorvoContentAreaClass {
    GtkWidgetClass parent;
};

GType dorvo_content_area_get_type();
G_DEFINE_TYPE(DorvoContentArea, dorvo_content_area, GTK_TYPE_WIDGET)

DorvoContentArea* AsArea(GtkWidget* widget) {
    return G_TYPE_CHECK_INSTANCE_CAST(widget, dorvo_content_area_get_type(), DorvoContentArea);
}

GQuark FrameQuark() {
    static GQuark const quark = g_quark_from_static_string("dorvo-content-frame");
    return quark;
}

// Halving the int range keeps a position plus a size within int; for example, a left of
// 5,000,000,000 becomes 1,073,741,823.
int Clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

void dorvo_content_area_measure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum,
                                int* natural, int* minimumBaseline, int* naturalBaseline) noexcept {
    auto* area = AsArea(widget);
    *minimum = 0;
    *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? area->naturalWidth : area->naturalHeight;
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}

void dorvo_content_area_size_allocate(GtkWidget* widget, int width, int height, int) noexcept {
    auto* area = AsArea(widget);
    // The first allocation always counts as a change, so the callback also hears the initial size.
    bool changed = !area->allocated || width != area->allocatedWidth || height != area->allocatedHeight;
    area->allocated = TRUE;
    area->allocatedWidth = width;
    area->allocatedHeight = height;

    for (auto* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child)) {
        // Hidden children are skipped, since GTK does not lay them out.
        if (!gtk_widget_should_layout(child))
            continue;
        Rect frame;
        if (auto const* stored = static_cast<Rect const*>(g_object_get_qdata(G_OBJECT(child), FrameQuark())))
            frame = *stored;
        // GTK must not give a widget less than its minimum; a frame smaller than that grows to it, and what
        // then lies outside the area is clipped like any other part of a frame outside it.
        int minimumWidth = 0;
        int minimumHeight = 0;
        gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &minimumWidth, nullptr, nullptr, nullptr);
        gtk_widget_measure(child, GTK_ORIENTATION_VERTICAL, -1, &minimumHeight, nullptr, nullptr, nullptr);
        // A frame of 10, 20, 5, 5 for a child whose minimum is 30 by 16 is allocated 10, 20, 30,
        // 16.
        GtkAllocation allocation{Clamped(frame.left), Clamped(frame.top),
                                 std::max(Clamped(frame.width), minimumWidth),
                                 std::max(Clamped(frame.height), minimumHeight)};
        gtk_widget_size_allocate(child, &allocation, -1);
    }

    // Runs after every child is placed, so the callback sees the finished layout.
    if (changed && area->resized)
        area->resized(width, height, area->resizedData);
}

void dorvo_content_area_dispose(GObject* object) noexcept {
    auto* widget = GTK_WIDGET(object);
    // A widget without a layout manager must unparent its own children; taking the first child
    // each time avoids walking a list that unparenting changes.
    while (auto* child = gtk_widget_get_first_child(widget))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(dorvo_content_area_parent_class)->dispose(object);
}

void dorvo_content_area_class_init(DorvoContentAreaClass* areaClass) {
    G_OBJECT_CLASS(areaClass)->dispose = dorvo_content_area_dispose;
    auto* widgetClass = GTK_WIDGET_CLASS(areaClass);
    widgetClass->measure = dorvo_content_area_measure;
    widgetClass->size_allocate = dorvo_content_area_size_allocate;
    gtk_widget_class_set_css_name(widgetClass, "dorvo-content-area");
}

void dorvo_content_area_init(DorvoContentArea* area) {
    // Frames may lie partly or wholly outside the area: what lies outside must not show.
    gtk_widget_set_overflow(GTK_WIDGET(area), GTK_OVERFLOW_HIDDEN);
    // Expanding lets the area take all the space its window gives it.
    gtk_widget_set_hexpand(GTK_WIDGET(area), TRUE);
    gtk_widget_set_vexpand(GTK_WIDGET(area), TRUE);
}

} // namespace

GtkWidget* ContentAreaNew() {
    return GTK_WIDGET(g_object_new(dorvo_content_area_get_type(), nullptr));
}

void ContentAreaSetNaturalSize(GtkWidget* area, int width, int height) {
    auto* content = AsArea(area);
    // Negative sizes become zero.
    content->naturalWidth = std::max(width, 0);
    content->naturalHeight = std::max(height, 0);
    gtk_widget_queue_resize(area);
}

void ContentAreaSetResizedCallback(GtkWidget* area, ContentAreaResized callback, gpointer data) {
    auto* content = AsArea(area);
    content->resized = callback;
    content->resizedData = data;
}

Size ContentAreaSize(GtkWidget* area) {
    auto* content = AsArea(area);
    if (content->allocated)
        return {content->allocatedWidth, content->allocatedHeight};
    return {content->naturalWidth, content->naturalHeight};
}

void ContentAreaAdd(GtkWidget* area, GtkWidget* child) {
    gtk_widget_set_parent(child, area);
}

void ContentAreaSetChildFrame(GtkWidget* child, Rect frame) {
    // The frame is copied, so the caller's Rect need not outlive the call, and setting a new frame
    // frees the previous copy through g_free.
    g_object_set_qdata_full(G_OBJECT(child), FrameQuark(), g_memdup2(&frame, sizeof frame), g_free);
    // Queuing a resize on the child reruns the parent's allocation, which applies the new frame.
    gtk_widget_queue_resize(child);
}

} // namespace framework::toolkit::gtk
