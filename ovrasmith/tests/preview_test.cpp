// The graphic preview: picking the object's graphic through the open
// requester, the picture in the preview gadget, the reference fields it
// fills, and the preview of an opened definition's graphic. Every picture
// is written here by its format's own library into a temporary folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/picture_writers.h"
#include "ovrasmith.h"
#include "platform/dialog.h"
#include "platform/gadget.h"
#include "platform/gui_image.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// One picture colour as red, green and blue channels from 0 to 255; shows compares each channel
// against what the window read-back holds, within a tolerance.
struct colour {
    int r, g, b;
};

// The four quadrants of every fixture picture: the preview must show them
// stretched over its whole 200 x 200 square.
const colour quadrant[4] = {{200, 30, 40}, {20, 180, 60}, {10, 20, 220}, {250, 250, 10}};
// A blank preview draws black, while grey50 is the window background that SetUp sets as 0x323232,
// which is 50 in each channel.
const colour black = {0, 0, 0};
const colour grey50 = {50, 50, 50};

// Wider than high, so that only a stretch without kept aspect fills the
// square; flat blocks survive JPEG nearly unchanged.
pf_picture quadrant_picture(int width = 40, int height = 16) {
    // The picture is filled row by row with four RGBA bytes per pixel, so the buffer holds width *
    // height * 4 bytes.
    pf_picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // y * 2 / height is 0 in the top half and 1 in the bottom, and x * 2 / width does the
            // same for left and right, so the index runs 0 top left, 1 top right, 2 bottom left, 3
            // bottom right; with width 40, x = 19 gives 38 / 40 = 0 and x = 20 gives 1.
            const colour& c = quadrant[(y * 2 / height) * 2 + x * 2 / width];
            std::uint8_t* o = &p.rgba[(std::size_t(y) * width + x) * 4];
            o[0] = std::uint8_t(c.r);
            o[1] = std::uint8_t(c.g);
            o[2] = std::uint8_t(c.b);
            // Every pixel is opaque, so no background shows through the stretched preview.
            o[3] = 255;
        }
    }
    return p;
}

pf_picture solid_picture(colour c) {
    // Starting from an 8 x 8 quadrant picture gives a sized buffer with alpha already 255; the
    // loop below overwrites only the three colour bytes of each pixel.
    pf_picture p = quadrant_picture(8, 8);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = std::uint8_t(c.r);
        p.rgba[i + 1] = std::uint8_t(c.g);
        p.rgba[i + 2] = std::uint8_t(c.b);
    }
    return p;
}

// The preview gadget sits at client_width - 202, and preview_pixel uses this same constant, so the
// window and the pixel positions the checks read always agree.
constexpr std::int64_t client_width = 700;

// The main window with a form of ten fields built as the editor builds it,
// the picture codecs the editor switches on at start, and a folder for the
// pictures and definitions a test writes.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/ovra_preview_XXXXXX";
        char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        // The trailing slash lets path() build a file name by plain concatenation.
        folder = std::string(made) + "/";
        ASSERT_TRUE(platform_video_ready());
        codec_test_reset();
        // Registering after the reset means each test starts with exactly these codecs switched
        // on.
        for (const char* codec : {"png", "jpeg", "jpeg2000", "tiff", "tga"}) codec_register(codec);
        smith_state_reset();
        // The field count is set after the state reset, which would otherwise undo it; as
        // open_form in the form tests shows, a count of 11 gives fields 1 to 10, the ones fields()
        // reads.
        smith.field_count = 11;
        ASSERT_NE(window_create(smith_main_window, 0, 0, client_width, 680, "ovra", window_style_main), 0);
        // The gadget target must be set before smith_build_form; without it no field can be made
        // and the form gives up with a message box.
        ASSERT_NE(gadget_target_window(window_native_handle(smith_main_window)), 0);
        smith_build_form();
        window_set_background(smith_main_window, 0x323232);
        // Odd fields get the keywords and even fields are emptied, so field 2 is the value of
        // object_source#, field 4 of object_file# and field 6 of object_type#.
        const char* const keywords[] = {"object_source#", "object_file#", "object_type#", "object_is_light.b",
                                        "object_transparency.l"};
        for (int k = 0; k < 5; ++k) {
            gadget_write_text(2 * k + 1, keywords[k]);
            gadget_write_text(2 * k + 2, "");
        }
        // Field 8 is the value of object_is_light.b; it has to survive every pick unchanged.
        gadget_write_text(8, "1");
        // From here on the dialogs are scripted and recorded, so pick() can queue an answer and
        // the checks can read the calls.
        dialog_script_begin();
    }
    void TearDown() override {
        // Ending the script first and freeing gadgets before images and windows takes the fixture
        // apart in the reverse order of SetUp.
        dialog_script_end();
        gadget_free_all();
        image_free_all();
        window_close_all();
        codec_test_reset();
        smith_state_reset();
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing during teardown.
        std::filesystem::remove_all(folder, ignored);
    }

    std::string path(const std::string& name) const { return folder + name; }

    // The writer defaults to PNG; a failed write is recorded as a test failure, but the path is
    // still returned so the caller can go on.
    std::string write_picture(const std::string& name, const pf_picture& p, bool (*write)(const std::string&,
                                                                                          const pf_picture&) = write_png) {
        std::string file = path(name);
        EXPECT_TRUE(write(file, p));
        return file;
    }

    void pick(const std::string& answer) {
        // The scripted path is what the open requester returns, so smith_pick_object_graphic loads
        // that file.
        dialog_script_path(answer);
        smith_pick_object_graphic();
    }

    std::vector<std::string> fields() const {
        std::vector<std::string> out;
        // Always reads fields 1 to 10, the whole form this fixture builds.
        for (pf_handle n = 1; n <= 10; ++n) out.push_back(gadget_read_text(n));
        return out;
    }

    // The colour drawn at (x, y) of the preview square, 0xBBGGRR.
    static std::int64_t preview_pixel(int x, int y) {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(gui_test_read_window(smith_main_window, rgba, width, height));
        // The square starts at client x = client_width - 202 = 498, so preview x 0 is window x
        // 498.
        int wx = int(client_width - 202) + x;
        // The read-back counts rows from the top of the window, so the client top is added to the
        // gadget's y of 32.
        int wy = window_client_top(smith_main_window) + 32 + y;
        // Points outside the read-back give -1, which shows() turns into a failure through its got
        // >= 0 test.
        if (wx < 0 || wy < 0 || wx >= width || wy >= height) return -1;
        const std::uint8_t* p = &rgba[(std::size_t(wy) * width + wx) * 4];
        // Packs the pixel with red in the low byte, the 0xBBGGRR order shows() unpacks.
        return std::int64_t(p[0]) | (std::int64_t(p[1]) << 8) | (std::int64_t(p[2]) << 16);
    }

    static ::testing::AssertionResult shows(std::int64_t got, const colour& want, int tolerance) {
        int r = int(got & 0xFF), g = int((got >> 8) & 0xFF), b = int((got >> 16) & 0xFF);
        // Each channel may differ by up to the tolerance; JPEG rows use 8, the lossless formats 2.
        if (got >= 0 && std::abs(r - want.r) <= tolerance && std::abs(g - want.g) <= tolerance &&
            std::abs(b - want.b) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "drawn (" << r << ", " << g << ", " << b << "), wanted (" << want.r
                                             << ", " << want.g << ", " << want.b << ")";
    }

    // The four quadrants fill the whole 200 x 200 preview.
    static void expect_quadrants(int tolerance) {
        // The image is 200 x 200 whatever the source size, so a 40 x 16 picture must have been
        // stretched to the square without keeping its aspect.
        EXPECT_EQ(image_width(smith_preview_image), 200);
        EXPECT_EQ(image_height(smith_preview_image), 200);
        // Each point lies 10 pixels in from a corner, far from the quadrant borders at 100, so
        // small stretch errors at the seams do not matter.
        const int at[4][2] = {{10, 10}, {190, 10}, {10, 190}, {190, 190}};
        for (int q = 0; q < 4; ++q) EXPECT_TRUE(shows(preview_pixel(at[q][0], at[q][1]), quadrant[q], tolerance)) << q;
    }

    static void expect_solid(const colour& c) {
        // Only two opposite corners are checked, which is enough for a picture of one colour.
        EXPECT_TRUE(shows(preview_pixel(5, 5), c, 2));
        EXPECT_TRUE(shows(preview_pixel(195, 195), c, 2));
    }

    // Only the requester: no message box.
    static void expect_no_box() {
        // The open requester itself is allowed; only a message box counts as a failure.
        for (const pf_dialog_call& call : dialog_script_calls()) EXPECT_NE(call.kind, dialog_kind_message) << call.text;
    }

    // Passes only when exactly one message box was shown, with the text, title and flags that
    // smith_report gives for code 11.
    static void expect_image_error_box() {
        int boxes = 0;
        for (const pf_dialog_call& call : dialog_script_calls()) {
            if (call.kind != dialog_kind_message) continue;
            ++boxes;
            EXPECT_EQ(call.title, "ERROR_OVRA");
            EXPECT_EQ(call.text, "NO IMMAGE/CNA NOT LOAD IMMAGE");
            EXPECT_EQ(call.flags, 0);
        }
        EXPECT_EQ(boxes, 1);
    }

    // The temporary folder, ending in a slash, that TearDown removes with everything written into
    // it.
    std::string folder;
};

TEST_F(PreviewTest, TheFormStartsWithABlankPreviewAtTheTopRight) {
    ASSERT_TRUE(gadget_exists(smith_preview_gadget));
    EXPECT_EQ(gadget_x(smith_preview_gadget), client_width - 202);
    EXPECT_EQ(gadget_y(smith_preview_gadget), 32);
    EXPECT_EQ(gadget_width(smith_preview_gadget), 200);
    EXPECT_EQ(gadget_height(smith_preview_gadget), 200);
    expect_solid(black);
    // Three pixels left of the square must show the bare background exactly, with tolerance 0, so
    // the preview draws nothing outside its 200 x 200 square.
    EXPECT_TRUE(shows(preview_pixel(-3, 100), grey50, 0)) << "nothing left of the square";
    EXPECT_TRUE(shows(preview_pixel(100, 201), grey50, 0)) << "nothing below the square";
}

TEST_F(PreviewTest, EveryPictureTypePickedIsShownAndNamesTheGraphic) {
    struct format_case {
        const char* file_name;
        bool (*write)(const std::string&, const pf_picture&);
        int tolerance;
        const char* name;
        const char* type;
    };
    const format_case rows[] = {
        {"tree.png", write_png, 2, "tree", "png"},     {"rock.bmp", write_bmp, 2, "rock", "bmp"},
        {"leaf.tga", write_tga, 2, "leaf", "tga"},     {"bush.jpg", write_jpeg, 8, "bush", "jpg"},
        {"bark.tif", write_tiff, 2, "bark", "tif"},    {"moon.jp2", write_jp2, 2, "moon", "jp2"},
        {"star.j2k", write_j2k, 2, "star", "j2k"},
    };
    for (const format_case& row : rows) {
        SCOPED_TRACE(row.file_name);
        // Each row starts from a freed preview image, a gadget showing no picture and a fresh
        // dialog script, so the checks see only this row's load and calls.
        image_free(smith_preview_image);
        gadget_show_picture(smith_preview_gadget, 0);
        dialog_script_begin();
        std::string file = write_picture(row.file_name, quadrant_picture(), row.write);
        pick(file);

        expect_quadrants(row.tolerance);
        expect_no_box();
        // The three value fields take the full path, the name before the dot and the extension,
        // while the other fields keep what SetUp wrote.
        const std::vector<std::string> want = {"object_source#", file,  "object_file#", row.name,
                                               "object_type#",   row.type, "object_is_light.b", "1",
                                               "object_transparency.l", ""};
        EXPECT_EQ(fields(), want);
        EXPECT_EQ(smith.picked_source, file);
        EXPECT_EQ(smith.picked_name, row.name);
        EXPECT_EQ(smith.picked_type, row.type);
        // The picked name also becomes the definition name, and the caption shows the whole path.
        EXPECT_EQ(smith.current_definition_name, row.name);
        EXPECT_EQ(window_caption(smith_main_window), file);
    }
}

TEST_F(PreviewTest, TheRequesterAsksForAGraphicFile) {
    pick(write_picture("tree.png", quadrant_picture()));
    // The first recorded call must be the requester that pick() answered.
    ASSERT_FALSE(dialog_script_calls().empty());
    const pf_dialog_call& call = dialog_script_calls().front();
    EXPECT_EQ(call.kind, dialog_kind_open);
    EXPECT_EQ(call.title, "SELECT GFX FILE");
    EXPECT_EQ(call.default_path, "");
    EXPECT_EQ(call.pattern_index, 0);
    // rfind with position 0 matches only at the start, so the pattern list has to begin with
    // exactly this first group.
    EXPECT_EQ(call.patterns.rfind("GFX|*.jpg;*.png;*.bmp;*.tga|", 0), 0u) << call.patterns;
    for (const char* more : {"*.tif", "*.jp2", "*.j2k"}) EXPECT_NE(call.patterns.find(more), std::string::npos) << more;
}

TEST_F(PreviewTest, NameAndTypeSplitAtTheLastAndTheFirstDot) {
    struct split_case {
        const char* file_name;
        const char* name;
        const char* type;
    };
    const split_case rows[] = {
        {"tree.png", "tree", "png"},
        {"a.b.png", "a.b", "b.png"},
        {"noext", "noext", "noext"},
        {"Big Tree.PNG", "Big Tree", "PNG"},
    };
    for (const split_case& row : rows) {
        SCOPED_TRACE(row.file_name);
        std::string file = write_picture(row.file_name, quadrant_picture());
        pick(file);
        // Fields 2, 4 and 6 are the values after the three reference keywords SetUp wrote into
        // fields 1, 3 and 5.
        EXPECT_EQ(gadget_read_text(2), file);
        EXPECT_EQ(gadget_read_text(4), row.name);
        EXPECT_EQ(gadget_read_text(6), row.type);
        EXPECT_EQ(smith.current_definition_name, row.name);
    }
}

TEST_F(PreviewTest, AReferenceKeywordAnywhereTakesThePickInTheNextField) {
    // Only the three reference keywords, exactly as written, take the pick.
    gadget_write_text(7, " object_source#");
    gadget_write_text(8, "kept");
    gadget_write_text(9, "object_file#");
    gadget_write_text(10, "old");
    std::string file = write_picture("tree.png", quadrant_picture());
    pick(file);
    EXPECT_EQ(gadget_read_text(8), "kept");
    EXPECT_EQ(gadget_read_text(10), "tree");
}

TEST_F(PreviewTest, APickThatCannotBeShownBlanksThePreviewAndChangesNothingElse) {
    struct failure_case {
        const char* what;
        // The dash is a marker that no real file content in these rows uses.
        std::string content;  // written as the picked file; "-" writes nothing
        bool answer;          // false: the requester is cancelled
    };
    std::string png_bytes;
    {
        std::string good = write_picture("good.png", quadrant_picture());
        std::ifstream in(good, std::ios::binary);
        png_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const failure_case rows[] = {
        {"cancelled", "-", false},
        {"missing file", "-", true},
        {"text file", "object_source#\r\ntree.png\r\n", true},
        {"truncated png", png_bytes.substr(0, 60), true},
        {"empty file", "", true},
    };
    for (const failure_case& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row first makes a good pick of before.png, so there is earlier state for the failed
        // pick to leave alone.
        std::string before = write_picture("before.png", quadrant_picture());
        pick(before);
        std::vector<std::string> fields_before = fields();
        // Restarting the script drops the good pick's calls, so expect_image_error_box counts only
        // the failed pick's box.
        dialog_script_begin();

        std::string file = path("broken.png");
        // Removing the file left by an earlier row makes the missing file row really missing.
        std::filesystem::remove(file);
        if (row.content != "-") std::ofstream(file, std::ios::binary) << row.content;
        // With no scripted path the requester gives no answer, which is the cancelled row.
        if (row.answer) dialog_script_path(file);
        smith_pick_object_graphic();

        expect_image_error_box();
        expect_solid(black);
        // The preview image still exists after the failure; it is only drawn black.
        EXPECT_TRUE(image_exists(smith_preview_image));
        EXPECT_EQ(fields(), fields_before);
        // The picked source, name, type, definition name and caption all stay those of before.png.
        EXPECT_EQ(smith.picked_source, before);
        EXPECT_EQ(smith.picked_name, "before");
        EXPECT_EQ(smith.picked_type, "png");
        EXPECT_EQ(smith.current_definition_name, "before");
        EXPECT_EQ(window_caption(smith_main_window), before);
    }
}

TEST_F(PreviewTest, AnOpenedDefinitionShowsTheGraphicBesideIt) {
    const colour red = {220, 20, 20}, blue = {20, 20, 220}, green = {20, 200, 20};
    // Red and blue pictures lie beside def.ovra; a green one with the same name as the red lies in
    // a subfolder.
    write_picture("tree.png", solid_picture(red));
    write_picture("bush.png", solid_picture(blue));
    std::filesystem::create_directories(path("elsewhere"));
    write_picture("elsewhere/tree.png", solid_picture(green));

    struct open_case {
        const char* what;
        std::vector<std::string> form;  // fields 1 to 10
        bool shown;                     // false: image error box and blank preview
        colour want;
    };
    const open_case rows[] = {
        {"Windows path in another folder", {"object_source#", "C:\\pics\\tree.png"}, true, red},
        {"Linux path to another picture of that name", {"object_source#", folder + "elsewhere/tree.png"}, true, red},
        {"bare name", {"object_file#", "x", "object_source#", "tree.png"}, true, red},
        {"last of two wins", {"object_source#", "tree.png", "object_source#", "bush.png"}, true, blue},
        {"empty value", {"object_source#", ""}, false, black},
        {"not beside the definition", {"object_source#", "C:\\pics\\missing.png"}, false, black},
    };
    for (const open_case& row : rows) {
        SCOPED_TRACE(row.what);
        for (pf_handle n = 1; n <= 10; ++n) {
            // Rows shorter than ten fields are padded with "x", so no other field holds a
            // reference keyword.
            gadget_write_text(n, std::size_t(n - 1) < row.form.size() ? row.form[n - 1] : std::string("x"));
        }
        // The lookup folder comes from this path, so the pictures written above lie beside the
        // definition.
        smith.current_definition_path = path("def.ovra");
        dialog_script_begin();
        smith_preview_from_fields();
        if (row.shown) {
            expect_no_box();
            expect_solid(row.want);
        } else {
            expect_image_error_box();
            expect_solid(black);
        }
        // The title shows the value last looked up.
        EXPECT_EQ(window_caption(smith_main_window), row.form.back());
    }
}

TEST_F(PreviewTest, AFormWithoutASourceKeywordKeepsThePreview) {
    pick(write_picture("tree.png", quadrant_picture()));
    window_set_caption(smith_main_window, "tree");
    // Field 1 has a leading blank, so the form has no object_source# keyword at all, and every
    // other field holds "tree.png".
    for (pf_handle n = 1; n <= 10; ++n) gadget_write_text(n, n == 1 ? " object_source#" : "tree.png");
    dialog_script_begin();
    // The definition points at another folder, so nothing could be shown from these fields anyway.
    smith.current_definition_path = path("other/def.ovra");
    smith_preview_from_fields();
    expect_no_box();
    // The quadrants picked before still show and the caption stays "tree": with no source keyword
    // the lookup does nothing.
    expect_quadrants(2);
    EXPECT_EQ(window_caption(smith_main_window), "tree");
}

}  // namespace
