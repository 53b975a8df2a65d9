// Reading the editor's files: the settings file, the menu file and a
// definition into the form. All three are read in line pairs (the menu file
// in records of three lines), keywords compared exactly.
#include "formats/ovra.h"
#include "ovrasmith.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/menu.h"
#include "platform/text.h"

namespace {

struct menu_keyword {
    const char* keyword;
    int kind;
    std::int64_t id;
};

const menu_keyword menu_keywords[] = {
    {"#_MENUE_PROJECT", ovra_menu_title, 0},
    {"#_MENUE_SAVE_AS", ovra_menu_item, ovra_item_save_as},
    {"#_MENUE_SAVE", ovra_menu_item, ovra_item_save},
    {"#_MENUE_LOAD_OVRA", ovra_menu_item, ovra_item_open},
    {"#_LOAD_DEFAULT_DNA", ovra_menu_item, ovra_item_load_default_dna},
    {"#_SAVE_DEFAULT_DNA", ovra_menu_item, ovra_item_save_default_dna},
    {"#_MENUE_QUIT", ovra_menu_item, ovra_item_quit},
    {"_open_file_title$", ovra_menu_requester_title, 0},
    {"#_MENUE_OBJECT", ovra_menu_title, 0},
    {"#_MENUE_OBJECT_LOAD", ovra_menu_item, ovra_item_pick_graphic},
    {"#_MENUE_INFO", ovra_menu_title, 0},
    {"#_INFO", ovra_menu_item, ovra_item_about},
    {"#_MENUE_CREATE_GX_SNIP", ovra_menu_item, ovra_item_snippet},
    {"#_MENUE_FONT_SYSTEM", ovra_menu_title, 0},
    {"#_MENUE_LOAD_DEFAULT_BASE", ovra_menu_item, ovra_item_open_default_base},
};

const menu_keyword* find_menu_keyword(const std::string& line) {
    for (const menu_keyword& k : menu_keywords)
        if (text_equal(line, k.keyword)) return &k;
    return nullptr;
}

}  // namespace

void ovra_read_settings(const std::string& path) {
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) ovra_report(ovra_msg_no_settings);
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string value = file_read_line(file);
        ovra_apply_setting(keyword, value);
    }
    file_release(file);
}

bool ovra_read_menu_file(const std::string& path, std::vector<ovra_menu_entry>& entries) {
    entries.clear();
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) return false;
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string caption = file_read_line(file);
        file_read_line(file);  // the third line of a record is not used
        if (const menu_keyword* k = find_menu_keyword(keyword))
            entries.push_back(ovra_menu_entry{k->kind, k->id, caption});
    }
    file_release(file);
    return true;
}

void ovra_build_menu(const std::string& path) {
    std::vector<ovra_menu_entry> entries;
    if (!ovra_read_menu_file(path, entries)) ovra_report(ovra_msg_no_window);
    for (const ovra_menu_entry& e : entries) {
        switch (e.kind) {
        case ovra_menu_title: menu_add_title(e.caption); break;
        case ovra_menu_item: menu_add_item(e.id, e.caption); break;
        case ovra_menu_requester_title: ovra.open_requester_title = e.caption; break;
        default: break;
        }
    }
}

// Paired reading, keywords taken as plain text. Lines with no field left
// are read and dropped; a pair of two empty lines ends the definition.
void ovra_fill_form_from_file(pf_handle file, const std::string& path) {
    pf_handle n = 1;
    ovra_line_pair pair;
    while (ovra_read_paired(file, 0, pair)) {
        if (pair.line.empty() && pair.value.empty()) break;
        if (ovra_field_exists(n)) gadget_write_text(n++, pair.line);
        if (ovra_field_exists(n)) gadget_write_text(n++, pair.value);
    }
    // The fields after the definition are emptied: what a longer definition
    // left there would otherwise be saved into this one.
    for (pf_handle rest = n; ovra_field_exists(rest); ++rest) gadget_write_text(rest, "");
    ovra.current_definition_path = path;
}
