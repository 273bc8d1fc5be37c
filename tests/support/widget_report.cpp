// A GTK module for the desktop tests: loaded into the program through
// GTK_MODULES, it writes every 50 ms what its windows hold to the file named
// by WIDGET_REPORT, one line each, fields split by '|':
//
//   window|<title>|<X window id>|<mapped>|<modal>|<owner's title>
//   text|<a message box's text>
//   item|<menu path>|<x>|<y>|<width>|<height>|<mapped>      (path: "_Help/_Version", "_Help/-")
//   button|<label>|<x>|<y>|<width>|<height>|<mapped>      (OK: "_OK" in every locale)
//
// Positions are on the screen. Menus are reported from their menu bar, with
// or without being open; their pop-up windows are not listed as windows.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string report_file;

// Escapes what would break the line and field format: a label A|B becomes A\|B, and a line break
// becomes a backslash and an n. A null text gives an empty field.
std::string plain(const char* text) {
    std::string out;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        if (*c == '\n') out += "\\n";
        else if (*c == '\t') out += "\\t";
        else if (*c == '|') out += "\\|";
        else out += *c;
    }
    return out;
}

// Returns the last five fields of an item or button line, with the leading separator. A widget
// that has no GdkWindow yet counts from origin 0,0.
std::string place(GtkWidget* widget) {
    GtkAllocation where;
    gtk_widget_get_allocation(widget, &where);
    int x = 0, y = 0;
    if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_get_origin(window, &x, &y);
    // A widget without its own window is drawn in its parent's, and its allocation is relative to
    // that: origin 100,50 and allocation 8,4 give 108,54. With a window of its own, the origin is
    // already its corner.
    if (!gtk_widget_get_has_window(widget)) {
        x += where.x;
        y += where.y;
    }
    return "|" + std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(where.width) + "|" +
           std::to_string(where.height) + "|" + (gtk_widget_get_mapped(widget) ? "1" : "0");
}

// A message box's OK button has GTK's translation of "_OK" for the locale:
// it is reported as "_OK" in every locale.
std::string button_label(GtkButton* button) {
    const char* label = gtk_button_get_label(button);
    if (label != nullptr && std::strcmp(label, g_dgettext("gtk30", "_OK")) == 0) return "_OK";
    return plain(label);
}

// Calls report_widget for each child, which calls back here for containers and submenus.
void report_menu(GtkWidget* shell, const std::string& path, std::string& out);

void report_widget(GtkWidget* widget, const std::string& path, std::string& out) {
    if (GTK_IS_SEPARATOR_MENU_ITEM(widget)) {
        out += "item|" + path + "-" + place(widget) + "\n";
        return;
    }
    if (GTK_IS_MENU_ITEM(widget)) {
        const std::string item = path + plain(gtk_menu_item_get_label(GTK_MENU_ITEM(widget)));
        out += "item|" + item + place(widget) + "\n";
        if (GtkWidget* popup = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) {
            report_menu(popup, item + "/", out);
        }
        return;
    }
    if (GTK_IS_BUTTON(widget)) {
        out += "button|" + button_label(GTK_BUTTON(widget)) + place(widget) + "\n";
        return;
    }
    if (GTK_IS_CONTAINER(widget)) report_menu(widget, path, out);
}

void report_menu(GtkWidget* container, const std::string& path, std::string& out) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* child = children; child != nullptr; child = child->next) {
        report_widget(GTK_WIDGET(child->data), path, out);
    }
    // The list belongs to the caller, the widgets in it do not.
    g_list_free(children);
}

std::string title_of(GtkWindow* window) {
    return window != nullptr ? plain(gtk_window_get_title(window)) : "";
}

// Runs as a timeout in the GTK main loop, between other events, so the widgets do not change
// during the walk.
gboolean write_report(gpointer) {
    std::string out;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry != nullptr; entry = entry->next) {
        GtkWindow* window = GTK_WINDOW(entry->data);
        // Menus pop up in windows of another type, which this passes over.
        if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL) continue;
        GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
        // The id is 0 until the window is realized.
        const unsigned long id = shown != nullptr ? gdk_x11_window_get_xid(shown) : 0;
        out += "window|" + title_of(window) + "|" + std::to_string(id) + "|" +
               (gtk_widget_get_mapped(GTK_WIDGET(window)) ? "1" : "0") + "|" +
               (gtk_window_get_modal(window) ? "1" : "0") + "|" +
               title_of(gtk_window_get_transient_for(window)) + "\n";
        if (GTK_IS_MESSAGE_DIALOG(window)) {
            gchar* text = nullptr;
            // g_object_get hands out a copy of the string, freed below.
            g_object_get(window, "text", &text, nullptr);
            out += "text|" + plain(text) + "\n";
            g_free(text);
        }
        report_menu(GTK_WIDGET(window), "", out);
    }
    g_list_free(windows);

    // The report is written beside the target and then renamed over it, so a reader finds either
    // the previous report or the new one, not a half-written one.
    const std::string part = report_file + ".part";
    if (FILE* file = std::fopen(part.c_str(), "w")) {
        std::fputs(out.c_str(), file);
        std::fclose(file);
        std::rename(part.c_str(), report_file.c_str());
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
    const char* file = std::getenv("WIDGET_REPORT");
    // Without a file name no timer is started and the module stays idle.
    if (file == nullptr || *file == '\0') return;
    report_file = file;
    g_timeout_add(50, write_report, nullptr);
}
