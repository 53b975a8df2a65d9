// Batches of sprite loads: within a batch a picture file checked once is
// trusted without another look at the disk; between batches, and outside
// any, a changed file is decoded anew.
#include "platform/sprite.h"
#include "test_screen.h"

namespace {

const rgba_pixel green = {0, 255, 0, 255}, red = {255, 0, 0, 255};

using SpriteBatchTest = TempFolderTest;

// The width a new handle of the file gets (its picture's), the handle kept
// so that the decoded picture stays in the cache.
struct loads {
    std::vector<pf_handle> handles;
    std::int64_t width_of(const std::string& file) {
        handles.push_back(sprite_load(pf_auto, file, sprite_flag_alpha));
        return sprite_source_width(handles.back());
    }
    ~loads() {
        for (pf_handle h : handles) sprite_free(h);
    }
};

TEST_F(SpriteBatchTest, AFileCheckedInABatchIsTrustedUntilItEnds) {
    struct row {
        const char* label;
        bool loaded_before_batch;  // the picture was decoded before the batch began
        bool checked_in_batch;     // loaded once in the batch before the file changed
        std::int64_t width_in_batch;
        std::int64_t width_after_batch;
    } rows[] = {
        {"checked in the batch, then changed", false, true, 8, 4},
        {"decoded before, checked in the batch, then changed", true, true, 8, 4},
        {"decoded before, changed before the batch first looks", true, false, 4, 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        loads l;
        std::string file = write_png("tile.png", test_solid(8, 8, green));
        if (r.loaded_before_batch) {
            EXPECT_EQ(l.width_of(file), 8);
        }

        sprite_cache_batch_begin();
        if (r.checked_in_batch) {
            EXPECT_EQ(l.width_of(file), 8);
        }
        write_png("tile.png", test_solid(4, 6, red));
        EXPECT_EQ(l.width_of(file), r.width_in_batch);
        sprite_cache_batch_end();

        EXPECT_EQ(l.width_of(file), r.width_after_batch);
    }
}

TEST_F(SpriteBatchTest, TheNextBatchLooksAgain) {
    loads l;
    std::string file = write_png("tile.png", test_solid(8, 8, green));
    sprite_cache_batch_begin();
    EXPECT_EQ(l.width_of(file), 8);
    sprite_cache_batch_end();

    write_png("tile.png", test_solid(4, 6, red));
    sprite_cache_batch_begin();
    EXPECT_EQ(l.width_of(file), 4);
    write_png("tile.png", test_solid(16, 2, green));
    EXPECT_EQ(l.width_of(file), 4);
    sprite_cache_batch_end();
}

TEST_F(SpriteBatchTest, NestedBatchesTrustUntilTheOutermostEnds) {
    loads l;
    std::string file = write_png("tile.png", test_solid(8, 8, green));
    sprite_cache_batch_begin();
    sprite_cache_batch_begin();
    EXPECT_EQ(l.width_of(file), 8);
    sprite_cache_batch_end();
    write_png("tile.png", test_solid(4, 6, red));
    EXPECT_EQ(l.width_of(file), 8);
    sprite_cache_batch_end();
    EXPECT_EQ(l.width_of(file), 4);

    // An end without a begin is ignored: the check stays on.
    sprite_cache_batch_end();
    write_png("tile.png", test_solid(16, 2, green));
    EXPECT_EQ(l.width_of(file), 16);
}

TEST_F(SpriteBatchTest, AMissingFileIsNeverTrusted) {
    loads l;
    const std::string file = path("late.png");
    sprite_cache_batch_begin();
    EXPECT_EQ(sprite_load(pf_auto, file, 0), 0);
    write_png("late.png", test_solid(4, 6, red));
    EXPECT_EQ(l.width_of(file), 4);
    sprite_cache_batch_end();
}

// A map change frees the old map's sprites and loads the next one's inside
// one batch: a picture both use is neither decoded nor uploaded again.
TEST_F(SpriteBatchTest, APictureFreedInABatchStaysUntilItEnds) {
    std::string file = write_png("tile.png", test_solid(8, 8, green));
    sprite_cache_batch_begin();
    pf_handle old_map = sprite_load(pf_auto, file, sprite_flag_alpha);
    sprite_free(old_map);
    EXPECT_EQ(sprite_cache_decodes(), 1);
    // Trusted for the rest of the batch: the kept picture, not the new file.
    write_png("tile.png", test_solid(4, 6, red));
    pf_handle next_map = sprite_load(pf_auto, file, sprite_flag_alpha);
    EXPECT_EQ(sprite_source_width(next_map), 8);
    sprite_cache_batch_end();
    // Still in use: it stays after the batch too.
    EXPECT_EQ(sprite_cache_decodes(), 1);
    sprite_free(next_map);
    EXPECT_EQ(sprite_cache_decodes(), 0);

    // A picture no handle took again goes when the batch ends, textures and
    // all, and the file is decoded anew afterwards.
    sprite_cache_batch_begin();
    pf_handle gone = sprite_load(pf_auto, file, sprite_flag_alpha);
    ASSERT_NE(gone, 0);
    sprite_free_all();
    EXPECT_EQ(sprite_cache_decodes(), 1);
    sprite_cache_batch_end();
    EXPECT_EQ(sprite_cache_decodes(), 0);
    write_png("tile.png", test_solid(16, 2, green));
    loads l;
    EXPECT_EQ(l.width_of(file), 16);
}

}  // namespace

