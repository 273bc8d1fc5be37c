// Message boxes on the desktop: a modal dialog with the text and an OK
// button, owned by the given window.
#include <algorithm>
#include <vector>

#include "platform/desktop.h"
#include "platform/desktop_gtk.h"

namespace platform::desktop {

namespace {

// The boxes now open, the innermost last.
std::vector<GtkDialog*>& open_boxes() {
    static std::vector<GtkDialog*> boxes;
    return boxes;
}

}  // namespace

int message_box(WindowHandle owner, const char* text, const char* title) {
    ShownWindow* shown = shown_window(owner);
    GtkWindow* parent = shown != nullptr ? GTK_WINDOW(shown->window) : nullptr;
    gchar* shown_text = g_utf8_make_valid(text, -1);
    GtkWidget* box = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", shown_text);
    g_free(shown_text);
    gchar* shown_title = g_utf8_make_valid(title, -1);
    gtk_window_set_title(GTK_WINDOW(box), shown_title);
    g_free(shown_title);
    if (parent == nullptr) gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);

    // The box may go with its owner while it runs.
    GtkDialog* dialog = GTK_DIALOG(box);
    g_object_add_weak_pointer(G_OBJECT(box), reinterpret_cast<gpointer*>(&box));
    open_boxes().push_back(dialog);
    gtk_dialog_run(dialog);
    auto& boxes = open_boxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), dialog), boxes.end());
    if (box != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(box), reinterpret_cast<gpointer*>(&box));
        gtk_widget_destroy(box);
    }
    return box_ok;
}

void end_boxes() {
    for (GtkDialog* box : open_boxes()) gtk_dialog_response(box, GTK_RESPONSE_NONE);
}

}  // namespace platform::desktop
