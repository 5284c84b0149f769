#include "desktop/platform/error_box.h"

#include <gtk/gtk.h>

namespace kro::desktop::platform {

bool show_error_box(const char* title, const char* message) {
    // Numbers and texts stay independent of the user's locale, as in the launcher.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", message);
    gtk_window_set_title(GTK_WINDOW(box), title);
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);  // over the game window, even a full-screen one
    // Return and Escape close it like the button does.
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK));
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending()) gtk_main_iteration();  // the box leaves the screen before the mode ends
    return true;
}

}  // namespace kro::desktop::platform
