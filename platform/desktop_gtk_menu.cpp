// Menus on the desktop: the layer's menu as the window's GTK menu bar, whose
// items post the command message with their identifier.
#include <string>

#include "platform/desktop.h"
#include "platform/desktop_gtk.h"

namespace platform::desktop {

namespace {

// fill stores each item's identifier under this key and chosen reads it back, so both must use the
// same string.
constexpr const char* command_key = "pexul-command";

// "&x" marks the item's access key, "&&" is a plain "&".
std::string mnemonic_label(const char* text) {
    // GTK marks the access key with "_", so a literal underscore is doubled: "&Open" becomes
    // "_Open", "A && B" becomes "A & B" and "a_b" becomes "a__b".
    std::string label;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '&' && c[1] == '&') {
            label += '&';
            ++c;
        } else if (*c == '&') {
            label += '_';
        } else if (*c == '_') {
            label += "__";
        } else {
            label += *c;
        }
    }
    return label;
}

// The window travels as the handle's value inside the user data pointer, so nothing has to outlive
// the menu for this call.
void chosen(GtkMenuItem* item, gpointer window) {
    const unsigned command = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), command_key));
    post_message(GPOINTER_TO_UINT(window), message::command, command, 0);
}

// Calls itself for each popup entry, so nested menus become nested submenus; an item with a
// submenu gets no handler and posts no command.
void fill(GtkMenuShell* shell, const Menu& menu, WindowHandle window) {
    for (int i = 0; i < menu.item_count; ++i) {
        const MenuItem& entry = menu.items[i];
        if (entry.flags & menu_flags::separator) {
            gtk_menu_shell_append(shell, gtk_separator_menu_item_new());
            continue;
        }
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(mnemonic_label(entry.text).c_str());
        if ((entry.flags & menu_flags::popup) && entry.popup != nullptr) {
            GtkWidget* popup = gtk_menu_new();
            fill(GTK_MENU_SHELL(popup), *entry.popup, window);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), popup);
        } else {
            // The number itself is packed into the pointer, so there is no allocation to free with
            // the item.
            g_object_set_data(G_OBJECT(item), command_key, GUINT_TO_POINTER(entry.identifier));
            g_signal_connect(item, "activate", G_CALLBACK(chosen), GUINT_TO_POINTER(window));
        }
        gtk_menu_shell_append(shell, item);
    }
}

}  // namespace

void set_menu(WindowHandle window, const Menu* menu) {
    ShownWindow* shown = shown_window(window);
    if (shown == nullptr) return;
    // The bar is rebuilt whole on each call. Destroying the old one takes it out of the column,
    // and clearing the pointer keeps a null menu from leaving a dangling one.
    if (shown->menu_bar != nullptr) gtk_widget_destroy(shown->menu_bar);
    shown->menu_bar = nullptr;
    if (menu == nullptr) return;
    shown->menu_bar = gtk_menu_bar_new();
    fill(GTK_MENU_SHELL(shown->menu_bar), *menu, window);
    gtk_box_pack_start(GTK_BOX(shown->column), shown->menu_bar, FALSE, FALSE, 0);
    gtk_widget_show_all(shown->menu_bar);
}

}  // namespace platform::desktop
