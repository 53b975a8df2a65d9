// Definition files: opening a definition into the form, editing and saving
// it (read back by the shared format reader and by the engine's loader),
// the placeholders, the default DNA file, and the sample setup.
#include <algorithm>
#include <set>

#include "test_support/read_only_folder.h"
#include "engine_state.h"
#include "formats/ovra.h"
#include "smith_fixture.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/list.h"

namespace {

// Runs the editor's own handlers on scripted dialogs and injected input, then checks the form, the
// state record, the files written and the boxes shown. In the form, odd fields hold keywords and
// even fields hold values. A field count of n gives n - 1 text fields.
class DefinitionFiles : public smith_fixture {
protected:
    // Handles every event waiting (typed text, clicks) as the loop would.
    static void handle_waiting_events() {
        // The 1000-event bound keeps a handler that keeps posting events from hanging the test.
        for (int i = 0; i < 1000; ++i) {
            // A zero code breaks the loop, so only events already queued are handled.
            int code = event_wait(0);
            if (code == 0) break;
            smith_on_event(code);
        }
    }

    // Chooses a menu item as the loop gets it from the menu bar.
    static void choose(std::int64_t item) {
        event_test_post(event_menu, smith_main_window, item);
        handle_waiting_events();
    }

    void write_picture(const std::string& relative, int width, int height) {
        pf_picture p;
        p.width = width;
        p.height = height;
        // Every RGBA byte is 255, giving an opaque picture. Only its size matters to the tests: 40
        // by 20 takes 3200 bytes.
        p.rgba.assign(std::size_t(width) * height * 4, 255);
        std::filesystem::create_directories((start_dir / relative).parent_path());
        ASSERT_TRUE(picture_encode_png((start_dir / relative).string(), p));
    }
};

// Expected call summaries put the save requester's default file between these two parts. For
// example, "save:Save DNA|tree.ovra|AIFILE (*ovra)|*.ovra".
const char* const save_requester = "save:Save DNA|";
const char* const save_patterns = "|AIFILE (*ovra)|*.ovra";

TEST_F(DefinitionFiles, OpenEditAndSave) {
    // A field count of 9 gives 8 text fields, room for the four pairs of the template written
    // here.
    write_setup({"object_source#", "", "object_file#", "", "object_type#", "", "object_transparency.l", "0"}, 9);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    write_file("defs/tree.ovra", {"object_source#", "C:\\pics\\tree.png", "object_file#", "tree", "object_type#", "png",
                                  "object_transparency.l", "0"},
               "\n");
    // The picture sits beside the definition, so opening it shows only the Loaded box and no image
    // error.
    write_picture("defs/tree.png", 40, 20);
    clear_calls();

    // Scripts the answer the next requester returns.
    dialog_script_path(start + "defs/tree.ovra");
    choose(smith_item_open);
    EXPECT_EQ(call_summary(), (smith_lines{"open:OPEN DEFINITION||AIFILE (*.*)|*.*",
                                          "Information OVRA:|" + start + "defs/tree.ovra\nLoaded|0"}))
        << "the picture beside the definition is found: no image error";
    EXPECT_EQ(form_texts(), (smith_lines{"object_source#", "C:\\pics\\tree.png", "object_file#", "tree",
                                        "object_type#", "png", "object_transparency.l", "0"}));
    EXPECT_EQ(smith.current_definition_name, "tree");
    EXPECT_EQ(smith.current_definition_path, start + "defs/tree.ovra");
    EXPECT_EQ(window_caption(smith_main_window), "tree");

    // The designer types a transparency of 55 into field 8 (slot 7: x 8, y 168).
    gadget_write_text(8, "");
    // The click lands inside field 8, whose slot starts at y 168, and gives it the focus that the
    // typed "55" goes to.
    input_inject_mouse_move(smith_main_window, 100, 177);
    input_inject_mouse_button(smith_main_window, mouse_button_left, true);
    input_inject_mouse_button(smith_main_window, mouse_button_left, false);
    input_inject_text("55");
    handle_waiting_events();
    ASSERT_EQ(gadget_read_text(8), "55");
    // The keyword field of the pair keeps its text, so the typing reached only the value field.
    EXPECT_EQ(gadget_read_text(7), "object_transparency.l");

    clear_calls();
    dialog_script_path(start + "defs/tree2.ovra");
    // Save as offers "tree.ovra", built from the name of the definition last opened.
    choose(smith_item_save_as);
    EXPECT_EQ(call_summary(), (smith_lines{save_requester + std::string("tree.ovra") + save_patterns,
                                          "Information OVRA:|" + start + "defs/tree2.ovra\nCreated|0"}));
    // Each field is written as one line ending in CR LF, keyword then value.
    EXPECT_EQ(read_file("defs/tree2.ovra"),
              "object_source#\r\nC:\\pics\\tree.png\r\nobject_file#\r\ntree\r\nobject_type#\r\npng\r\n"
              "object_transparency.l\r\n55\r\n");
    // After a save, the current path follows the file just written.
    EXPECT_EQ(smith.current_definition_path, start + "defs/tree2.ovra");

    // The shared reader finds every keyword with its value.
    pf_handle file = file_open_read(pf_auto, start + "defs/tree2.ovra");
    ASSERT_NE(file, 0);
    std::vector<std::pair<ovra_keyword_id, std::string>> pairs;
    // Each call fills this with one keyword id and its value; the loop stops when the reader
    // returns false at the end.
    ovra_line_pair pair;
    while (ovra_read_paired(file, 0, pair)) pairs.push_back({pair.keyword, pair.value});
    file_release(file);
    EXPECT_EQ(pairs, (std::vector<std::pair<ovra_keyword_id, std::string>>{
                         {ovra_kw_source, "C:\\pics\\tree.png"},
                         {ovra_kw_file, "tree"},
                         {ovra_kw_type, "png"},
                         {ovra_kw_transparency, "55"}}));

    // The engine loads the object with its picture and transparency.
    engine_state_reset();
    engine.graphic_folder = start + "defs/";
    engine.definition_folder = start + "defs/";
    engine.silent_error = 1;
    // Seeking to the last element first makes the added object go at the end of the list.
    list_seek_last(engine.world_objects);
    world_object* object = list_add_element(engine.world_objects);
    object->definition_path = start + "defs/tree2.ovra";
    engine_load_all_definitions(loader_mode_normal);
    EXPECT_EQ(engine.error_count, 0);
    EXPECT_EQ(object->width, 40);
    EXPECT_EQ(object->height, 20);
    // The engine's intensity is 255 minus the saved transparency: 255 - 55 = 200.
    EXPECT_EQ(object->intensity, 200);
    // Reset again so later tests start without this object in the engine state.
    engine_state_reset();
}

// In each row, form holds field_count - 1 texts and written holds the lines expected in the saved
// file. For example, the row with a field count of 13 holds 12 texts.
TEST_F(DefinitionFiles, SavedLines) {
    const struct {
        const char* label;
        std::int32_t field_count;
        smith_lines form;
        smith_lines written;
    } rows[] = {
        {"every field in order", 5, {"a", "1", "b", "2"}, {"a", "1", "b", "2"}},
        {"placeholder pair left out", 13,
         {"a", "1", "b", "2", "c", "3", "d", "4", "OVRA_KEYWORD", "OVRA_VALUE", "e", "5"},
         {"a", "1", "b", "2", "c", "3", "d", "4", "e", "5"}},
        {"a placeholder inside a longer text counts", 5, {"xOVRA_KEYWORDx", "1", "b", "2"}, {"b", "2"}},
        {"the placeholder in other letter case is text", 5, {"ovra_keyword", "Ovra_Value", "b", "2"},
         {"ovra_keyword", "Ovra_Value", "b", "2"}},
        {"a placeholder keyword goes with its value, whatever it holds", 7,
         {"a", "1", "OVRA_KEYWORD", "", "b", "2"}, {"a", "1", "b", "2"}},
        {"a placeholder value under a used keyword is written empty", 5, {"a", "OVRA_VALUE", "b", "2"},
         {"a", "", "b", "2"}},
        {"empty fields give empty lines", 7, {"a", "", "", "", "b", "2"}, {"a", "", "", "", "b", "2"}},
        {"a lone keyword field at the end", 6, {"a", "1", "b", "2", "c"}, {"a", "1", "b", "2", "c"}},
        {"blanks are kept", 3, {" a ", "  "}, {" a ", "  "}},
        {"a line end inside a field cannot split its pair", 5, {"a\nb", "1\r\n2", "c", "3"},
         {"a b", "1  2", "c", "3"}},
        {"no fields", 1, {}, {}},
    };
    // Each row opens a fresh form, saves it and checks both the lines written and the boxes shown.
    for (const auto& r : rows) {
        open_form(r.field_count);
        set_form_texts(r.form);
        ASSERT_EQ(form_texts(), r.form) << r.label;
        clear_calls();
        // Removing the old file means the requester's answer creates a new file, so no replace
        // question joins the summary.
        std::filesystem::remove(start_dir / "out.ovra");  // each row saves a new file, asked about nothing
        dialog_script_path(start + "out.ovra");
        // An empty name makes the requester offer just ".ovra".
        smith_save_definition_as("");
        EXPECT_EQ(smith_crlf_lines(read_file("out.ovra")), r.written) << r.label;
        EXPECT_EQ(call_summary(), (smith_lines{save_requester + std::string(".ovra") + save_patterns,
                                              "Information OVRA:|" + start + "out.ovra\nCreated|0"}))
            << r.label;
        // Frees the form before the next row opens its own.
        runtime_release_all();
    }
}

// Eight old lines are replaced by two, so the save truncates the file instead of overwriting its
// start.
TEST_F(DefinitionFiles, SavingOverALongerFileLeavesOnlyTheNewLines) {
    write_file("out.ovra", {"a", "1", "b", "2", "c", "3", "d", "4"});
    open_form(3);
    set_form_texts({"x", "9"});
    dialog_script_path(start + "out.ovra");
    smith_save_definition_as("out");
    EXPECT_EQ(read_file("out.ovra"), "x\r\n9\r\n");
    // The name "out" is offered as "out.ovra".
    EXPECT_EQ(dialog_script_calls()[0].default_path, "out.ovra");
}

// The first save has no scripted answer, so the requester cancels: only the requester call appears
// and the path stays "before.ovra".
TEST_F(DefinitionFiles, SaveDnaThatCannotCreateItsFile) {
    open_form(3);
    set_form_texts({"x", "9"});
    smith.current_definition_path = "before.ovra";

    // Cancelled: nothing to create and nothing to report.
    smith_save_definition_as("x");
    EXPECT_EQ(call_summary(), smith_lines{save_requester + std::string("x.ovra") + save_patterns});
    EXPECT_EQ(smith.current_definition_path, "before.ovra");

    clear_calls();
    dialog_script_path(start + "no/such/folder/x.ovra");
    smith_save_definition_as("x");
    EXPECT_EQ(call_summary(), (smith_lines{save_requester + std::string("x.ovra") + save_patterns,
                                          "ERROR_ OVRA:|Can not create file:" + start + "no/such/folder/x.ovra|0"}));
    // When the create fails, the error box names the chosen path, and the current path still takes
    // that path.
    EXPECT_EQ(smith.current_definition_path, start + "no/such/folder/x.ovra");
}

// Plain Save writes straight to the current path unless none is set or it is the template or the
// default DNA file. In those cases it opens the requester, offering the current name plus ".ovra".
TEST_F(DefinitionFiles, SaveWithoutRequester) {
    const struct {
        const char* label;
        std::string current_path;  // "<dna>" for the template, "<default>" for the default DNA file
        bool asks;
    } rows[] = {
        {"to the definition last opened or saved", "saved.ovra", false},
        {"nothing opened yet", "", true},
        {"never over the template", "<dna>", true},
        {"never over the default DNA file", "<default>", true},
    };
    for (const auto& r : rows) {
        open_form(3);
        set_form_texts({"x", "9"});
        smith.dna_file_name = "dna.ovra";
        smith.current_definition_name = "tree";
        // Turns each row's markers into real paths. "<dna>" becomes the template name as start-up
        // knows it; "<default>" becomes ovra.ovra in the start folder.
        smith.current_definition_path = r.current_path == "<dna>"       ? "dna.ovra"
                                       : r.current_path == "<default>" ? start + "ovra.ovra"
                                       : r.current_path.empty()        ? ""
                                                                       : start + r.current_path;
        write_file("dna.ovra", {"k", "v"});
        write_file("ovra.ovra", {"k", ""});
        clear_calls();
        dialog_script_path(start + "chosen.ovra");
        smith_save_definition();
        // When asked, the form goes to the chosen file, and the template and default DNA files
        // keep their bytes.
        if (r.asks) {
            EXPECT_EQ(call_summary()[0], save_requester + std::string("tree.ovra") + save_patterns) << r.label;
            EXPECT_EQ(read_file("chosen.ovra"), "x\r\n9\r\n") << r.label;
            EXPECT_EQ(read_file("dna.ovra"), "k\r\nv\r\n") << r.label;
            EXPECT_EQ(read_file("ovra.ovra"), "k\r\n\r\n") << r.label;
        } else {
            EXPECT_EQ(call_summary(), smith_lines{"Information OVRA:|" + start + r.current_path + "\nCreated|0"})
                << r.label;
            EXPECT_EQ(read_file(r.current_path), "x\r\n9\r\n") << r.label;
        }
        std::filesystem::remove(start_dir / "chosen.ovra");
        runtime_release_all();
    }
}

// Cancelling, naming a missing file and naming a folder must each leave the form, the names, the
// current path and the caption as they were. Only the open requester call may appear.
TEST_F(DefinitionFiles, OpenThatLoadsNothingChangesNothing) {
    write_setup({"a", "1", "b", "2"}, 5);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    smith.current_definition_name = "kept";
    window_set_caption(smith_main_window, "kept title");
    const struct {
        const char* label;
        std::string answer;  // "" cancels
    } rows[] = {{"cancelled", ""}, {"a file that is not there", start + "missing.ovra"}, {"a folder", start}};
    for (const auto& r : rows) {
        clear_calls();
        if (!r.answer.empty()) dialog_script_path(r.answer);
        choose(smith_item_open);
        EXPECT_EQ(call_summary(), smith_lines{"open:OPEN DEFINITION||AIFILE (*.*)|*.*"}) << r.label;
        EXPECT_EQ(form_texts(), (smith_lines{"a", "1", "b", "2"})) << r.label;
        EXPECT_EQ(smith.current_definition_name, "kept") << r.label;
        // The current path is still the template that start-up loaded.
        EXPECT_EQ(smith.current_definition_path, "dna.ovra") << r.label;
        EXPECT_EQ(window_caption(smith_main_window), "kept title") << r.label;
    }
}

TEST_F(DefinitionFiles, TheDefaultBaseItemOffersItsFile) {
    write_setup({"a", "1"}, 3);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    write_file("velisar.ovra", {"base", "7"});
    clear_calls();
    dialog_script_path(start + "velisar.ovra");
    choose(smith_item_open_default_base);
    ASSERT_FALSE(dialog_script_calls().empty());
    // The requester starts at velisar.ovra in the start folder, and the caption takes that file's
    // name without its extension.
    EXPECT_EQ(dialog_script_calls()[0].default_path, start + "velisar.ovra");
    EXPECT_EQ(form_texts(), (smith_lines{"base", "7"}));
    EXPECT_EQ(window_caption(smith_main_window), "velisar");
}

TEST_F(DefinitionFiles, DefaultDnaFile) {
    // A field count of 6 gives 5 text fields: two pairs and a lone keyword, "c".
    write_setup({"a", "1", "b", "2", "c"}, 6);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    ASSERT_EQ(form_texts(), (smith_lines{"a", "1", "b", "2", "c"}));
    clear_calls();

    choose(smith_item_save_default_dna);
    // The default DNA file holds each keyword with an empty value line, the lone "c" included.
    EXPECT_EQ(read_file("ovra.ovra"), "a\r\n\r\nb\r\n\r\nc\r\n\r\n");
    EXPECT_EQ(call_summary(), smith_lines{"Information OVRA:|" + start + "ovra.ovra\nCreated|0"});

    // Loading it back fills the keyword column and empties the values.
    set_form_texts({"x", "9", "y", "8", "z"});
    clear_calls();
    choose(smith_item_load_default_dna);
    // Values are emptied even where the form held text before loading.
    EXPECT_EQ(form_texts(), (smith_lines{"a", "", "b", "", "c"}));
    EXPECT_EQ(call_summary(), smith_lines{"Information OVRA:|" + start + "ovra.ovra\nLoaded|0"});
    EXPECT_EQ(smith.current_definition_path, start + "ovra.ovra");

    // A placeholder keyword is written like any other text; saving the
    // loaded default DNA leaves its pair out whole.
    set_form_texts({"a", "1", "OVRA_KEYWORD", "OVRA_VALUE", "c"});
    smith_save_default_dna_in_start_dir();
    // The placeholder keyword is written as text, its value as an empty line.
    EXPECT_EQ(read_file("ovra.ovra"), "a\r\n\r\nOVRA_KEYWORD\r\n\r\nc\r\n\r\n");
    choose(smith_item_load_default_dna);
    dialog_script_path(start + "out.ovra");
    smith_save_definition_as("");
    // After loading, the form holds a, "", OVRA_KEYWORD, "", c. Save as drops the placeholder pair
    // and writes the lone "c" as a single line.
    EXPECT_EQ(read_file("out.ovra"), "a\r\n\r\nc\r\n") << "no pair goes out of step";

    // A folder that cannot take the file.
    clear_calls();
    // No folder named missing exists, so the error box gives the full path with ovra.ovra
    // appended.
    smith_save_default_dna(start + "missing/");
    EXPECT_EQ(call_summary(), smith_lines{"ERROR_ OVRA:|Can not create file:" + start + "missing/ovra.ovra|0"});
}

// Saves each form and reads it back into a 7-field form whose old texts would show any field the
// reader failed to replace.
TEST_F(DefinitionFiles, SavedFormReadsBackIntoTheForm) {
    const struct {
        const char* label;
        smith_lines form;
        smith_lines read_back;
    } rows[] = {
        {"whole form", {"a", "1", "b", "2", "c", "3"}, {"a", "1", "b", "2", "c", "3"}},
        {"an empty pair ends the definition on reading", {"a", "1", "", "", "c", "3"}, {"a", "1", "", "", "", ""}},
        {"placeholder pairs close up", {"OVRA_KEYWORD", "OVRA_VALUE", "b", "2", "c", "3"}, {"b", "2", "c", "3", "", ""}},
    };
    for (const auto& r : rows) {
        open_form(7);
        set_form_texts(r.form);
        dialog_script_path(start + "round.ovra");
        smith_save_definition_as("");
        set_form_texts({"old", "old", "old", "old", "old", "old"});
        smith_load_definition_file(start + "round.ovra");
        EXPECT_EQ(form_texts(), r.read_back) << r.label;
        runtime_release_all();
    }
}

// --- The template and failed saves -------------------------------------

TEST_F(DefinitionFiles, SaveAsksBeforeItTouchesTheTemplateHoweverItWasOpened) {
    const std::string dna_bytes = "object_file#\r\n\r\nOVRA_KEYWORD\r\nOVRA_VALUE\r\n";
    write_setup({}, 5);
    write_raw("dna.ovra", dna_bytes);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    std::filesystem::create_directories(start_dir / "links");
    // The link gives a fourth way to reach the same template file.
    std::filesystem::create_symlink(start_dir / "dna.ovra", start_dir / "links/template.ovra");
    const struct {
        const char* label;
        // Each row names the template a different way. Every one must be recognized, so Save opens
        // the requester instead of writing.
        std::string opened;  // as the open requester answers
        std::string offered;  // the requester's default file
    } rows[] = {
        {"a relative path", "dna.ovra", "dna.ovra"},
        {"an absolute path", start + "dna.ovra", "dna.ovra"},
        {"a path with a folder step", start + "links/../dna.ovra", "dna.ovra"},
        {"a symbolic link", start + "links/template.ovra", "template.ovra"},
    };
    for (const auto& r : rows) {
        dialog_script_path(r.opened);
        choose(smith_item_open);
        ASSERT_EQ(smith.current_definition_path, r.opened) << r.label;
        set_form_texts({"object_file#", "tree", "object_type#", "png"});

        // Save offers the requester; the template chosen there is replaced
        // only after a Yes, and No leaves it byte for byte.
        clear_calls();
        dialog_script_path(r.opened);
        // The replace question will be answered No.
        dialog_script_replace(false);
        choose(smith_item_save);
        // The summary shows the requester, then the replace question, and no Created box.
        EXPECT_EQ(call_summary(), (smith_lines{save_requester + r.offered + save_patterns,
                                              "replace:Save DNA|" + r.opened + "|"}))
            << r.label;
        EXPECT_EQ(read_file("dna.ovra"), dna_bytes) << r.label;
    }
    // The user's explicit choice after the question is obeyed.
    clear_calls();
    dialog_script_path(start + "dna.ovra");
    // This time the replace question is answered Yes.
    dialog_script_replace(true);
    choose(smith_item_save_as);
    EXPECT_EQ(read_file("dna.ovra"), "object_file#\r\ntree\r\nobject_type#\r\npng\r\n");
    // The write goes to the template's own path, and the link to it stays a link.
    EXPECT_TRUE(std::filesystem::is_symlink(start_dir / "links/template.ovra"));
}

// Crosses four ways of saving with two failures. Each attempt must show only the create error,
// keep the old bytes and leave no ".part" file behind.
TEST_F(DefinitionFiles, AFailedSaveSaysSoAndKeepsTheOldFile) {
    const std::string old_bytes = "old\r\nfile\r\n";
    // Each way of writing a file, given the folder it writes into.
    const struct {
        const char* label;
        std::string file;
        void (*save)(const std::string& folder);
    } ways[] = {
        {"Save DNA", "def.ovra",
         [](const std::string& folder) {
             dialog_script_path(folder + "def.ovra");
             smith_save_definition_as("def");
         }},
        {"Save", "def.ovra",
         [](const std::string& folder) {
             smith.current_definition_path = folder + "def.ovra";
             smith_save_definition();
         }},
        {"the default DNA file", "ovra.ovra", [](const std::string& folder) { smith_save_default_dna(folder); }},
        {"the structure snippet", "def.snip",
         [](const std::string& folder) {
             dialog_script_path(folder + "def.snip");
             smith_write_structure_snippet();
         }},
    };
    const char* failures[] = {"a full disk", "a read-only folder"};
    open_form(5);
    set_form_texts({"object_file#", "tree", "object_type#", "png"});
    for (const auto& way : ways) {
        for (const std::string failure : failures) {
            const std::string label = std::string(way.label) + ", " + failure;
            const std::string folder = start + "out/";
            std::filesystem::create_directories(folder);
            write_raw("out/" + way.file, old_bytes);
            clear_calls();
            if (failure == "a full disk") {
                // Scripts the next write to fail, as on a full disk.
                file_test_fail_next_write();
                way.save(folder);
            } else {
                // The folder is read-only only while this object lives, that is, until the end of
                // this block.
                read_only_folder locked(start_dir / "out");
                way.save(folder);
            }
            smith_lines boxes;
            // Requesters and questions are skipped; only message boxes are compared.
            for (const pf_dialog_call& c : dialog_script_calls())
                if (c.kind == dialog_kind_message) boxes.push_back(c.title + "|" + c.text);
            EXPECT_EQ(boxes, smith_lines{"ERROR_ OVRA:|Can not create file:" + folder + way.file}) << label;
            EXPECT_EQ(read_file("out/" + way.file), old_bytes) << label;
            EXPECT_FALSE(exists("out/" + way.file + ".part")) << label;
        }
        // With room on the disk the same save is made and said so.
        clear_calls();
        // With no failure scripted and the lock gone, the same way must replace the file and
        // report Created.
        way.save(start + "out/");
        EXPECT_NE(read_file("out/" + way.file), old_bytes) << way.label;
        EXPECT_EQ(call_summary().back(), "Information OVRA:|" + start + "out/" + way.file + "\nCreated|0") << way.label;
    }
}

TEST_F(DefinitionFiles, SaveDnaStartsBesideThePickedPicture) {
    write_setup({"object_source#", "", "object_file#", ""}, 5);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    write_picture("pics/tree.png", 4, 4);
    clear_calls();
    choose(smith_item_save_as);
    // With no picture picked, the requester offers only ".ovra".
    EXPECT_EQ(call_summary()[0], save_requester + std::string(".ovra") + save_patterns) << "no picture yet";

    dialog_script_path(start + "pics/tree.png");
    choose(smith_item_pick_graphic);
    clear_calls();
    choose(smith_item_save_as);
    // After pics/tree.png is picked, the requester offers the same folder and name with ".ovra"
    // instead of ".png".
    EXPECT_EQ(call_summary()[0], save_requester + start + "pics/tree.ovra" + save_patterns);
}

TEST_F(DefinitionFiles, TheTemplatesKeywordsStayAsHints) {
    // Nine fields hold the template's four pairs, the third being a placeholder pair.
    write_setup({"object_source#", "", "object_file#", "", "OVRA_KEYWORD", "OVRA_VALUE", "object_type#", "png"}, 9);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    write_file("short.ovra", {"object_source#", "tree.png"});
    dialog_script_path(start + "short.ovra");
    choose(smith_item_open);
    // The short file fills the first pair only; the other fields are empty.
    ASSERT_EQ(form_texts(), (smith_lines{"object_source#", "tree.png", "", "", "", "", "", ""}));
    smith_lines hints;
    for (pf_handle n = 1; n <= 8; ++n) hints.push_back(gadget_test_hint(n));
    // Both fields of a pair show that pair's template keyword as their hint; the placeholder pair
    // shows none.
    EXPECT_EQ(hints, (smith_lines{"object_source#", "object_source#", "object_file#", "object_file#", "", "",
                                 "object_type#", "object_type#"}))
        << "each field of a pair shows the template's keyword of that pair; placeholders give none";

    // Hints are never written.
    dialog_script_path(start + "saved.ovra");
    choose(smith_item_save_as);
    // Empty pairs are still written as empty lines; hints never reach the file.
    EXPECT_EQ(read_file("saved.ovra"), "object_source#\r\ntree.png\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    choose(smith_item_save_default_dna);
    // The default DNA written from this form has only "object_source#" as a keyword; every other
    // line is empty.
    EXPECT_EQ(read_file("ovra.ovra"), "object_source#\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// --- The sample setup in ovrasmith/example -----------------------------

std::string example_folder() {
    // OVRASMITH_SOURCE_DIR points the test at the sample files kept with the sources.
    return std::string(OVRASMITH_SOURCE_DIR) + "/example/";
}

TEST_F(DefinitionFiles, TheSampleSetupOffersEveryKeyword) {
    for (const char* name : {"ini.ini", "dna.ovra", "ovra.ovra", "ovra_menu.txt"})
        std::filesystem::copy_file(example_folder() + name, start_dir / name);
    ASSERT_FALSE(ends_program([] { smith_start_up(); }));
    // Start-up loads the sample template, named relative to the start folder, and shows its Loaded
    // box.
    EXPECT_EQ(call_summary(), smith_lines{"Information OVRA:|dna.ovra\nLoaded|0"});

    smith_lines form = form_texts();
    // The template fills all field_count - 1 text fields.
    ASSERT_EQ(std::int32_t(form.size()), smith.field_count - 1) << "the template fills the form";
    std::multiset<std::string> keywords;
    for (std::size_t k = 0; k < form.size(); k += 2)
        if (!smith_is_placeholder(form[k])) keywords.insert(form[k]);
    // Each keyword known to the shared format appears exactly once, placeholders aside.
    for (const ovra_keyword_info& info : ovra_keywords) EXPECT_EQ(keywords.count(info.name), 1u) << info.name;
    // With each known keyword counted once, a size equal to ovra_keyword_count rules out any extra
    // keyword.
    EXPECT_EQ(keywords.size(), std::size_t(ovra_keyword_count));

    // The order the engine needs.
    auto field_of = [&](const std::string& keyword) {
        // The index of the first form text equal to the keyword. It is the form's size if the
        // keyword is missing, which would fail these checks.
        return std::find(form.begin(), form.end(), keyword) - form.begin();
    };
    // The sample template must put these keywords in this order.
    EXPECT_LT(field_of("object_file#"), field_of("object_type#"));
    EXPECT_LT(field_of("object_type#"), field_of("object_full_screen.b"));
    EXPECT_LT(field_of("object_type#"), field_of("object_shadow_offset_x.f"));
    EXPECT_LT(field_of("object_type#"), field_of("object_is_player.b"));
    EXPECT_LT(field_of("object_is_anim.b"), field_of("object_internal_name.s"));
    EXPECT_LT(field_of("object_auto_layer.b"), field_of("object_life_time.l"));
    EXPECT_LT(field_of("object_source#"), field_of("object_use_random_angle.f"));

    // The default DNA file is the template's keyword column.
    std::string expected;
    // Every keyword from the template, each followed by an empty value line.
    for (std::size_t k = 0; k < form.size(); k += 2) expected += form[k] + "\r\n\r\n";
    EXPECT_EQ(read_file("ovra.ovra"), expected);

    // The menu offers every item.
    std::vector<smith_menu_entry> entries;
    ASSERT_TRUE(smith_read_menu_file("ovra_menu.txt", entries));
    std::set<std::int64_t> ids;
    for (const smith_menu_entry& e : entries)
        if (e.kind == smith_menu_item) ids.insert(e.id);
    // The sample menu offers these ten item ids.
    EXPECT_EQ(ids, (std::set<std::int64_t>{1, 2, 3, 4, 9, 10, 13, 14, 17, 20}));
    EXPECT_FALSE(smith.open_requester_title.empty());
}

}  // namespace
