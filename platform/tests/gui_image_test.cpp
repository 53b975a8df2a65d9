// Images for gadgets: loading, blank images, scaling, freeing and the
// values picture gadgets take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../src/gui_local.h"
#include "platform/gui_image.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace {

class GuiImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/pf_gui_image_XXXXXX";
        char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        // The trailing slash lets the helpers build file paths by plain concatenation, as in
        // folder + "halves.png".
        folder = std::string(made) + "/";
        codec_register_all();
    }
    void TearDown() override {
        // Frees every image and resets the codecs, so no image number or codec choice carries over
        // into the next test.
        image_free_all();
        codec_test_reset();
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing if the folder cannot be removed.
        std::filesystem::remove_all(folder, ignored);
    }
    // A width x height PNG, left half red, right half blue.
    std::string halves_png(int width, int height) {
        pf_picture p;
        p.width = width;
        p.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // With an odd width the middle column falls on the right: a width of 5 gives
                // columns 0 and 1 red, and columns 2 to 4 blue.
                bool left = x < width / 2;
                // The bytes go in R, G, B, A order, so red is {255, 0, 0, 255} and blue is {0, 0,
                // 255, 255}.
                p.rgba.insert(p.rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
            }
        }
        // Every call writes the same file name, so a later call overwrites the earlier picture.
        std::string path = folder + "halves.png";
        EXPECT_TRUE(picture_encode_png(path, p));
        return path;
    }
    std::string folder;
};

TEST_F(GuiImageTest, LoadScaleAndFree) {
    pf_handle image = image_load(pf_auto, halves_png(400, 100));
    ASSERT_NE(image, 0);
    EXPECT_TRUE(image_exists(image));
    EXPECT_EQ(image_width(image), 400);
    EXPECT_EQ(image_height(image), 100);

    // Going from 400x100 to 200x200 halves the width and doubles the height.
    image_scale_to(image, 200, 200);  // the aspect ratio is not kept
    EXPECT_EQ(image_width(image), 200);
    EXPECT_EQ(image_height(image), 200);
    // The expected values hold alpha in the top byte and red in the lowest byte. Point (10, 190)
    // lies in the left half and (190, 10) in the right half.
    EXPECT_EQ(image_pixel(image, 10, 190), 0xFF0000FF) << "red stays left";
    EXPECT_EQ(image_pixel(image, 190, 10), 0xFFFF0000) << "blue stays right";
    // Column 200 is one past the last column of a 200-wide image, so the read gives -1.
    EXPECT_EQ(image_pixel(image, 200, 0), -1);

    image_scale_to(image, 0, 10);  // nonsense sizes change nothing
    EXPECT_EQ(image_width(image), 200);

    // The native value is kept so it can be checked again after the free.
    std::uintptr_t native = image_native_handle(image);
    EXPECT_NE(native, 0u);
    EXPECT_NE(image_picture_of_native(native), nullptr);
    image_free(image);
    EXPECT_FALSE(image_exists(image));
    EXPECT_EQ(image_picture_of_native(native), nullptr) << "a freed image's value names nothing";
    // A freed image reports a width of 0.
    EXPECT_EQ(image_width(image), 0);
}

TEST_F(GuiImageTest, BlankImagesAreOpaqueBlack) {
    // A fixed number is handed back unchanged on success.
    EXPECT_EQ(image_create_blank(2, 200, 200), 2);
    EXPECT_EQ(image_pixel(2, 0, 0), 0xFF000000);
    EXPECT_EQ(image_pixel(2, 199, 199), 0xFF000000);
    // A zero or negative size fails with 0.
    EXPECT_EQ(image_create_blank(3, 0, 200), 0);
    EXPECT_EQ(image_create_blank(3, 200, -1), 0);
    EXPECT_EQ(image_create_blank(0, 1, 1), 1) << "fixed number 0 gives 1";
    // Image 0 exists afterwards, so the 1 returned above reports success for number 0.
    EXPECT_TRUE(image_exists(0));
}

TEST_F(GuiImageTest, AFixedNumberLoadedAgainIsANewImage) {
    std::string path = halves_png(8, 8);
    ASSERT_EQ(image_load(2, path), 2);
    std::uintptr_t first = image_native_handle(2);
    // Creating into a number that is already taken replaces the image there: the native value
    // changes and the old one resolves to nothing.
    ASSERT_EQ(image_create_blank(2, 4, 4), 2);
    EXPECT_NE(image_native_handle(2), first);
    EXPECT_EQ(image_picture_of_native(first), nullptr);
    EXPECT_EQ(image_width(2), 4);
}

TEST_F(GuiImageTest, FailuresGiveZero) {
    // Only png stays registered, so the JPEG row fails because its format is off rather than
    // because of its contents.
    codec_test_reset();
    codec_register("png");
    std::string jpeg = folder + "x.jpg";
    {
        FILE* f = std::fopen(jpeg.c_str(), "wb");
        // A few header bytes written under a .jpg name, enough for the file to exist with that
        // extension.
        const unsigned char soi[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
        std::fwrite(soi, 1, sizeof soi, f);
        std::fclose(f);
    }
    const struct {
        const char* what;
        pf_handle number;
        std::string path;
    } rows[] = {
        {"missing file", pf_auto, folder + "missing.png"},
        {"empty path", pf_auto, ""},
        {"format not switched on", pf_auto, jpeg},
        {"bad number", -5, halves_png(4, 4)},
    };
    // Each row covers one failure path, and r.what names the row that failed.
    for (const auto& r : rows) EXPECT_EQ(image_load(r.number, r.path), 0) << r.what;
    // Number 99 was never made, so its native value is 0; the free that follows only has to
    // return.
    EXPECT_EQ(image_native_handle(99), 0u);
    image_free(99);
}

}  // namespace
