// The list log: what the source list held at start-up, one block per
// source entry, written anew at every start.
#include "dk_vars.h"
#include "dravik.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/list.h"
#include "platform/text.h"

static const char* const list_log_file = "LOG/LIST_LOG.txt";
static const char* const list_log_rights = "DRAVIK WORLD EDITOR - LIST LOG - FREE TO USE FOR YOUR OWN GAMES";

void dk_write_list_log() {
    // The folder "LOG" is not made here: without it there is no log, and
    // nothing is said.
    pf_handle file = file_open_new(pf_auto, dk.start_directory + list_log_file);
    if (file == 0) return;
    const std::int64_t now = clock_now();
    file_write_line(file, "DEBUG LOG:   LIST SIZE: " + text_from_int(list_count(dk.sources)));
    file_write_line(file, "CREATED: " + clock_format("%dd.%mm.%yyyy", now) + "  TIME: " +
                              clock_format("%hh:%ii:%ss", now));
    file_write_line(file, list_log_rights);
    file_write_line(file, "");
    list_rewind(dk.sources);
    while (const dk_source_entry* entry = list_advance(dk.sources)) {
        file_write_line(file, "GFXPATH");
        file_write_line(file, entry->graphic_path);
        file_write_line(file, "AIPATH");
        file_write_line(file, entry->definition_file);
        file_write_line(file, entry->palette_image != 0 ? "ID: " + text_from_int(entry->palette_image)
                                                        : std::string("ID: ERROR"));
        file_write_line(file, "");
    }
    file_release(file);
}
