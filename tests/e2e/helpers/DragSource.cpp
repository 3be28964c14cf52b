// A small window that offers an address to be dragged out of it, as another program on the desktop would:
// the end-to-end tests press the pointer on it and let go over the display.
//
//   e2e_drag_source ADDRESS TITLE
//
// The whole window is the drag source; it offers ADDRESS as text/uri-list and as plain text.
#include <gtk/gtk.h>

#include <string>

namespace {

struct Offer {
    std::string address;
};

GdkContentProvider* on_prepare(GtkDragSource*, double, double, gpointer data) noexcept {
    auto const* offer = static_cast<Offer const*>(data);
    std::string const list = offer->address + "\r\n";
    GBytes* uris = g_bytes_new(list.data(), list.size());
    GdkContentProvider* providers[] = {
        gdk_content_provider_new_for_bytes("text/uri-list", uris),
        gdk_content_provider_new_typed(G_TYPE_STRING, offer->address.c_str()),
    };
    g_bytes_unref(uris);
    return gdk_content_provider_new_union(providers, 2);
}

void on_activate(GtkApplication* application, gpointer data) noexcept {
    auto* window = gtk_application_window_new(application);
    gtk_window_set_title(GTK_WINDOW(window), static_cast<char const*>(data));
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    auto* label = gtk_label_new("drag me");
    gtk_window_set_child(GTK_WINDOW(window), label);
    auto* source = gtk_drag_source_new();
    gtk_drag_source_set_actions(source, static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
    g_signal_connect(source, "prepare", G_CALLBACK(on_prepare),
                     g_object_get_data(G_OBJECT(application), "offer"));
    gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(source));
    gtk_window_present(GTK_WINDOW(window));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        g_printerr("usage: %s ADDRESS TITLE\n", argv[0]);
        return 2;
    }
    Offer offer{argv[1]};
    auto* application = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
    g_object_set_data(G_OBJECT(application), "offer", &offer);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), argv[2]);
    int const status = g_application_run(G_APPLICATION(application), 0, nullptr);
    g_object_unref(application);
    return status;
}
