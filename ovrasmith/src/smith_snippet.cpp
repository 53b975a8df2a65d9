// The structure snippet: the form's keyword column written as a structure
// declaration for the game's source code, one member per keyword.
#include "ovrasmith.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/text.h"

namespace {

const char* const snippet_patterns = "SNIP (*snip)|*.snip| GX (*gx)|*.gx";
const char* const member_indent = "    ";

// The chosen file name up to its first dot; "" for a name without a dot.
std::string structure_name(const std::string& path) {
    std::string name = path_file_name(path, true);
    return text_prefix(name, text_find(name, ".") - 1);
}

// Names of the object and its picture ("#") have no member of their own.
bool is_member(const std::string& keyword) { return !keyword.empty() && text_find(keyword, "#") == 0; }

}  // namespace

void smith_write_structure_snippet() {
    std::string path = dialog_pick_file_to_save("Create Structure Code Snip", "", snippet_patterns, 0);
    pf_handle file = file_open_replacement(pf_auto, path);
    if (file == 0) {
        smith_report(smith_msg_cannot_create, path);
        return;
    }
    file_write_line(file, "; structure code snip of an object definition, written by ovrasmith");
    file_write_line(file, "; DATE OF CREATION: " + clock_format("%dd.%mm.%yyyy", clock_now()));
    file_write_line(file, "");
    file_write_line(file, "Structure " + structure_name(path));
    for (pf_handle n = 1; smith_field_exists(n); n += 2) {
        std::string keyword = gadget_read_text(n);
        if (is_member(keyword)) file_write_line(file, member_indent + keyword);
    }
    file_write_line(file, "EndStructure");
    file_write_line(file, "");
    file_write_line(file, ";insert generated code/structure in your projects");
    file_write_line(file,
                    ";declare the structure with the structure name (yourstructurename.structurename, or create "
                    "list yourlistname.structurename");
    smith_report(file_commit(file) ? smith_msg_created : smith_msg_cannot_create, path);
}
