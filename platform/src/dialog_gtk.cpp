// GTK's start, shared by the requesters and the message box.
#include "dialog_local.h"

#include <gtk/gtk.h>

bool dialog_gtk_ready() {
    static int state = 0;  // 0 not tried, 1 up, -1 failed
    if (state == 0) {
        // Without a session bus GTK's settings store cannot save the
        // chooser's state and says so at every change: keep it in memory.
        if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    }
    return state == 1;
}

void dialog_gtk_settle() {
    for (int i = 0; i < 1000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}
