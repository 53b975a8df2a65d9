// Shared between the dialog units (message boxes, requesters): GTK for the
// requesters and for the message box that stands in when SDL cannot show
// one. Nothing here needs GTK's headers.
#pragma once

// Starts GTK on first use (tests answer from the script and never start
// it); false when it cannot start, as without a display.
bool dialog_gtk_ready();
// Lets GTK take a destroyed dialog off the screen before the program goes on.
void dialog_gtk_settle();

// --- dialog.cpp ------------------------------------------------------------

// The answer a message box gives for the response of one showing (the
// button's answer, or anything else when it was closed without one): 0 when
// a closed Yes/No box must be shown again, as it needs a choice; a closed
// Yes/No/Cancel box answers Cancel, a closed OK box OK.
int dialog_box_answer(int flags, int response);
