// ovrasmith: the object definition editor. Run it in the folder that holds
// its "ini.ini". It shows a form generated from a DNA template (a definition
// whose keyword column names the fields), lets the designer fill it, pick
// the object's graphic and save the result as an object definition for the
// world editor and the engine.
//
// Where each part lives (all declared in ovrasmith.h):
//   ovrasmith_state.h          the one state record `smith` and its start values
//   smith_start_up.cpp         start-up order, the main window, the program's end
//   smith_events.cpp           the event loop, menu dispatch, quit question, about box
//   smith_settings.cpp         "ini.ini": keywords and what each sets in the state
//   smith_menu.cpp             the menu file: keywords, menu titles and item ids
//   smith_report.cpp           every message box the editor shows, the start log
//   smith_form.cpp             the form's layout: fields, frame, scroll area, colours, hints
//   smith_definition_files.cpp reading a definition into the form, writing the form
//                              as a definition or as the default DNA file
//   smith_preview.cpp          picking the object's graphic and its preview
//   smith_snippet.cpp          the form's keywords as a structure declaration
// The definition file format itself (line pairs, keywords) is shared with the
// other programs in formats/.
#include "ovrasmith.h"

int main() {
    smith_main();
}
