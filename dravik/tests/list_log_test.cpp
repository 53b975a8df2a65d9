// The list log "LOG/LIST_LOG.txt": its header, one block per source entry
// in list order, and the quiet failure without the "LOG" folder.
#include <filesystem>
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/gui_image.h"

namespace {

// Builds source-list entries by hand and checks the text that dk_write_list_log leaves in
// LOG/LIST_LOG.txt, read back as CRLF lines. add_entry appends to the end of dk.sources and loads
// each entry's palette image itself, so a test decides which entries get a picture handle and
// which do not. The expected log is a four-line header, then six lines per entry in list order,
// ending with the image handle or ERROR.
class dk_list_log : public dk_fixture {
protected:
    // An empty picture name leaves graphic_path empty rather than the bare resource folder; a file
    // that does not exist, as photo.jpg, still gets its full path.
    dk_source_entry* add_entry(const std::string& definition, const std::string& picture) {
        list_seek_last(dk.sources);
        dk_source_entry* entry = list_add_element(dk.sources);
        entry->definition_file = definition;
        entry->graphic_path = picture.empty() ? "" : dk.resource_folder + picture;
        entry->palette_image = image_load(pf_auto, entry->graphic_path);
        return entry;
    }
};

const char* const rights = "DRAVIK WORLD EDITOR - LIST LOG - FREE TO USE FOR YOUR OWN GAMES";

TEST_F(dk_list_log, lists_every_entry_with_its_picture_number) {
    std::filesystem::create_directories(start_dir / "LOG");
    write_picture("rock.png", 8, 8);
    write_picture("tree.png", 8, 8);
    const dk_source_entry* rock = add_entry("rock.ovra", "rock.png");
    add_entry("photo.ovra", "photo.jpg");  // no such picture
    add_entry("empty.ovra", "");           // a definition without "object_source#"
    const dk_source_entry* tree = add_entry("tree.ovra", "tree.png");
    ASSERT_NE(rock->palette_image, 0);
    ASSERT_NE(tree->palette_image, 0);

    dk_write_list_log();

    // The fixture's clock stands at 5 March 2024, 07:08:09.
    const std::vector<std::string> expected = {
        "DEBUG LOG:   LIST SIZE: 4",
        "CREATED: 05.03.2024  TIME: 07:08:09",
        rights,
        "",
        "GFXPATH", start + "res/rock.png", "AIPATH", "rock.ovra", "ID: " + std::to_string(rock->palette_image), "",
        "GFXPATH", start + "res/photo.jpg", "AIPATH", "photo.ovra", "ID: ERROR", "",
        "GFXPATH", "", "AIPATH", "empty.ovra", "ID: ERROR", "",
        "GFXPATH", start + "res/tree.png", "AIPATH", "tree.ovra", "ID: " + std::to_string(tree->palette_image), "",
    };
    EXPECT_EQ(dk_crlf_lines(read_file("LOG/LIST_LOG.txt")), expected);
}

// The eight old lines must vanish: the log is rewritten from the start, not appended to.
TEST_F(dk_list_log, an_empty_list_gives_the_header_alone_and_replaces_an_old_log) {
    write_file("LOG/LIST_LOG.txt", {"an old log", "of", "many", "lines", "", "", "", ""});
    dk_write_list_log();
    EXPECT_EQ(dk_crlf_lines(read_file("LOG/LIST_LOG.txt")),
              (std::vector<std::string>{"DEBUG LOG:   LIST SIZE: 0", "CREATED: 05.03.2024  TIME: 07:08:09", rights,
                                        ""}));
}

// Neither the folder is created nor any dialog call recorded.
TEST_F(dk_list_log, without_the_log_folder_nothing_is_written_or_said) {
    add_entry("rock.ovra", "");
    dk_write_list_log();
    EXPECT_FALSE(exists("LOG"));
    EXPECT_TRUE(calls().empty());
}

}  // namespace
