// The menu file ("ovra_menu" of the settings): records of three lines,
// keyword, caption and an unused line, that add the menu bar's titles and
// items in file order. Keywords are compared exactly.
#include "ovrasmith.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/text.h"

namespace {

// One row of the keyword table: the kind of entry a menu-file keyword makes, and for items the
// menu id that smith_on_menu dispatches on. Titles and the requester title carry id 0, which
// nothing reads.
struct menu_keyword {
    const char* keyword;
    int kind;
    std::int64_t id;
};

// Keywords match only when the whole line is equal, so "#_MENUE_SAVE" never matches a
// "#_MENUE_SAVE_AS" line.
const menu_keyword menu_keywords[] = {
    {"#_MENUE_PROJECT", smith_menu_title, 0},
    {"#_MENUE_SAVE_AS", smith_menu_item, smith_item_save_as},
    {"#_MENUE_SAVE", smith_menu_item, smith_item_save},
    {"#_MENUE_LOAD_OVRA", smith_menu_item, smith_item_open},
    {"#_LOAD_DEFAULT_DNA", smith_menu_item, smith_item_load_default_dna},
    {"#_SAVE_DEFAULT_DNA", smith_menu_item, smith_item_save_default_dna},
    {"#_MENUE_QUIT", smith_menu_item, smith_item_quit},
    {"_open_file_title$", smith_menu_requester_title, 0},
    {"#_MENUE_OBJECT", smith_menu_title, 0},
    {"#_MENUE_OBJECT_LOAD", smith_menu_item, smith_item_pick_graphic},
    {"#_MENUE_INFO", smith_menu_title, 0},
    {"#_INFO", smith_menu_item, smith_item_about},
    {"#_MENUE_CREATE_GX_SNIP", smith_menu_item, smith_item_snippet},
    {"#_MENUE_FONT_SYSTEM", smith_menu_title, 0},
    {"#_MENUE_LOAD_DEFAULT_BASE", smith_menu_item, smith_item_open_default_base},
};

// Gives a pointer into the static table, so it stays valid for the whole run. Gives nullptr for an
// unknown keyword, and the caller then drops that record.
const menu_keyword* find_menu_keyword(const std::string& line) {
    for (const menu_keyword& k : menu_keywords)
        if (text_equal(line, k.keyword)) return &k;
    return nullptr;
}

}  // namespace

bool smith_read_menu_file(const std::string& path, std::vector<smith_menu_entry>& entries) {
    entries.clear();
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) return false;
    // Each pass takes one record of three lines. Records with unknown keywords are read and
    // skipped, so later records stay in step.
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string caption = file_read_line(file);
        file_read_line(file);  // the third line of a record is not used
        if (const menu_keyword* k = find_menu_keyword(keyword))
            entries.push_back(smith_menu_entry{k->kind, k->id, caption});
    }
    file_release(file);
    return true;
}

void smith_build_menu(const std::string& path) {
    std::vector<smith_menu_entry> entries;
    // entries was cleared, so after a failed read the loop below adds nothing.
    if (!smith_read_menu_file(path, entries)) smith_report(smith_msg_no_window);
    for (const smith_menu_entry& e : entries) {
        switch (e.kind) {
        case smith_menu_title: menu_add_title(e.caption); break;
        case smith_menu_item: menu_add_item(e.id, e.caption); break;
        // Nothing is added to the menu bar here. If several records carry this keyword, the last
        // one in the file wins.
        case smith_menu_requester_title: smith.open_requester_title = e.caption; break;
        default: break;
        }
    }
}
