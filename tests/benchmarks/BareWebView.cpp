// The yardstick of the start-up benchmark: the least a GTK 4 program needs to put a page on the screen
// with WebKitGTK 6.0. One window, full screen, one web view with the engine's default settings, the page
// given to webkit_web_view_load_html, nothing else. It runs until it is ended by a signal.
//
//   startup_bare_webview PAGE.html

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PAGE.html\n", argv[0]);
        return 2;
    }
    gchar* page = nullptr;
    GError* error = nullptr;
    if (!g_file_get_contents(argv[1], &page, nullptr, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error->message);
        g_error_free(error);
        return 1;
    }
    gtk_init();
    GtkWidget* window = gtk_window_new();
    GtkWidget* view = webkit_web_view_new();
    gtk_window_set_child(GTK_WINDOW(window), view);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, nullptr);
    g_free(page);
    gtk_window_fullscreen(GTK_WINDOW(window));
    gtk_window_present(GTK_WINDOW(window));
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
