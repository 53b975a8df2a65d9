// Emitters: which emitters fire, which particle object a firing takes and
// where it puts it, and when a particle becomes free again (test clock).
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/clock.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/testing.h"

namespace {

class emitters : public engine_fixture {
protected:
    // Appends a world object at the end of the world object list.
    world_object* add_object(const std::string& internal_name, std::int64_t x = 0, std::int64_t y = 0,
                             std::int8_t layer = 0) {
        // Seeking to the last element before adding keeps list order the same as the order of add
        // calls, which the list-order test depends on.
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = internal_name;
        o->x = x;
        o->y = y;
        o->layer = layer;
        // Every helper-built object starts active; the list-order test clears this flag on one
        // particle to show an inactive particle is still taken.
        o->is_active = 1;
        return o;
    }

    world_object* add_emitter(std::int64_t type, const std::string& create_new, std::int64_t x = 100,
                              std::int64_t y = 200, std::int8_t layer = 3) {
        // Emitters default to (100, 200) on layer 3 and particles sit at (7, 9) on layer 0, so a
        // particle's x shows at once whether a firing moved it.
        world_object* e = add_object("#SPIDER", x, y, layer);
        e->emitter_type = type;
        // create_new holds the particle name a firing searches for; per the first test an empty
        // name never fires and the match is letter-case sensitive.
        engine_object_extras(*e).create_new = create_new;
        return e;
    }

    world_object* add_particle(const std::string& name, std::int32_t lifetime) {
        world_object* p = add_object(name, 7, 9, 0);
        // A firing at clock t sets emitter_end_time to t plus this lifetime, e.g. 10000 + 500 =
        // 10500.
        p->emitter_lifetime = lifetime;
        return p;
    }

    void fire(world_object* emitter) {
        // ASSERT_TRUE in a void helper only returns from the helper, so a failed make_current
        // skips the firing while the test carries on.
        ASSERT_TRUE(list_make_current(engine.world_objects, emitter));
        engine_run_emitter();
    }

    void check_life(world_object* particle) {
        // The particle is made current because the life check takes no argument and acts on the
        // current record.
        ASSERT_TRUE(list_make_current(engine.world_objects, particle));
        engine_check_emitter_life();
    }
};

TEST_F(emitters, OnlyAnEmitterWithAParticleNameAndAKnownTypeFires) {
    const struct {
        const char* what;
        std::int64_t type;
        std::string create_new;
        std::int32_t random_start;
        bool fires;
    } rows[] = {
        {"on kill", emitter_type_on_kill, "#SPLASH", 0, true},
        {"on kill, no particle name", emitter_type_on_kill, "", 0, false},
        {"no type", emitter_type_none, "#SPLASH", 0, false},
        {"unknown type", 18, "#SPLASH", 0, false},
        {"random, chance value 0", emitter_type_random, "#SPLASH", 0, false},
        {"random, particle name in other letter case", emitter_type_random, "#splash", 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row resets engine state, clock and seed so no row sees another's objects or random
        // draws.
        engine_state_reset();
        clock_test_set_ms(1000);
        random_reseed(5);
        world_object* emitter = add_emitter(row.type, row.create_new);
        emitter->emitter_random_start = row.random_start;
        world_object* particle = add_particle("#SPLASH", 500);
        // Fired often enough that a chance of one in two would have hit.
        for (int i = 0; i < 40 && particle->emitter_running == 0; ++i) fire(emitter);
        // Non-firing rows run all 40 calls; in the lower-case row a one-in-two chance would almost
        // surely have hit, so the miss shows the name comparison alone stopped it.
        EXPECT_EQ(particle->emitter_running == 1, row.fires);
        EXPECT_EQ(particle->x, row.fires ? 100 : 7);
        // The search for a particle must leave the emitter as the current record.
        EXPECT_EQ(engine_current_object(), emitter);
    }
}

TEST_F(emitters, ARandomEmitterWithChanceValueOneFiresOnAboutHalfTheCalls) {
    random_reseed(11);
    world_object* emitter = add_emitter(emitter_type_random, "#SPLASH");
    emitter->emitter_random_start = 1;
    world_object* particle = add_particle("#SPLASH", 500);
    int fired = 0;
    for (int i = 0; i < 400; ++i) {
        // Each round makes the particle idle with an end time of 1 << 30 ms, far past the clock,
        // so only a new firing sets emitter_running and fired counts firings.
        particle->emitter_running = 0;
        particle->emitter_end_time = 1 << 30;  // only the firing frees it
        fire(emitter);
        fired += particle->emitter_running;
    }
    // Expected count is 400 × 0.5 = 200 with a standard deviation of 10, so 140 to 260 allows six
    // deviations either way.
    EXPECT_GT(fired, 140);
    EXPECT_LT(fired, 260);
}

TEST_F(emitters, AFiringTakesTheFirstIdleParticleInListOrder) {
    clock_test_set_ms(10000);
    world_object* first = add_particle("#SPLASH", 500);
    world_object* other = add_particle("#SMOKE", 500);
    // List order is first, other, emitter, second, third; first being taken shows the search
    // starts at the list head, not at the emitter.
    world_object* emitter = add_emitter(emitter_type_on_kill, "#SPLASH", 40, 60, 2);
    world_object* second = add_particle("#SPLASH", 500);
    world_object* third = add_particle("#SPLASH", 500);
    third->is_active = 0;  // inactive by its definition: moved all the same

    const struct {
        std::int64_t clock;
        world_object* taken;  // nullptr: every particle is in use
    } firings[] = {
        {10000, first},
        {10100, second},
        {10200, third},
        {10300, nullptr},
        {10500, nullptr},  // the first ends at 10500: still in use at 10500
        {10501, first},    // the walk itself frees it once the clock has passed its end
    };
    // Trace: the ends become 10500, 10600 and 10700, so at 10300 nothing is free; at 10500 the
    // first is kept because the clock must exceed its end, and at 10501 it is freed and retaken
    // with end 11001.
    for (const auto& f : firings) {
        SCOPED_TRACE(f.clock);
        // Zeroing x each round lets the check below single out the one particle this firing moved.
        for (world_object* p : {first, second, third}) p->x = 0;
        clock_test_set_ms(f.clock);
        fire(emitter);
        for (world_object* p : {first, second, third}) EXPECT_EQ(p->x, p == f.taken ? 40 : 0);
        if (f.taken) {
            EXPECT_EQ(f.taken->y, 60);
            EXPECT_EQ(f.taken->layer, 2);
            EXPECT_EQ(f.taken->emitter_running, 1);
            EXPECT_EQ(f.taken->emitter_end_time, f.clock + 500);
        }
        EXPECT_EQ(engine_current_object(), emitter);
    }
    EXPECT_EQ(other->x, 7);
    EXPECT_EQ(other->emitter_running, 0);
    // Taking the inactive particle does not reactivate it.
    EXPECT_EQ(third->is_active, 0);
}

TEST_F(emitters, AParticleIsFreedAtTheFirstCheckAfterItsLifeTime) {
    const struct {
        const char* what;
        std::int32_t lifetime;
        std::int64_t check_at;
        bool still_in_use;
    } rows[] = {
        {"life 500, at its end time", 500, 10500, true},
        {"life 500, a millisecond later", 500, 10501, false},
        {"life 0 is never ended by the check", 0, 99999, true},
        {"negative life is never ended by the check", -5, 99999, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        engine_state_reset();
        clock_test_set_ms(10000);
        world_object* emitter = add_emitter(emitter_type_on_kill, "#SPLASH");
        world_object* particle = add_particle("#SPLASH", row.lifetime);
        fire(emitter);
        ASSERT_EQ(particle->emitter_running, 1);

        // The firing at 10000 gave an end of 10500 for life 500, and 10000 or 9995 for lives 0 and
        // -5, yet those two stay running even at 99999.
        clock_test_set_ms(row.check_at);
        check_life(particle);
        EXPECT_EQ(particle->emitter_running, row.still_in_use ? 1 : 0);
        EXPECT_EQ(particle->x, 100) << "a freed particle stays where it was";
        // Unlike fire, the check leaves the particle as the current record.
        EXPECT_EQ(engine_current_object(), particle);
    }
}

TEST_F(emitters, ACheckLeavesIdleObjectsAndEmptyListsAlone) {
    // With an empty list there is no current record, and the call must return without effect.
    engine_check_emitter_life();  // no current record
    clock_test_set_ms(5000);
    world_object* idle = add_particle("#SPLASH", 500);
    // An end time of 100 is long past the clock of 5000, yet the idle particle keeps its state, so
    // the check acts only on running particles.
    idle->emitter_end_time = 100;
    check_life(idle);
    EXPECT_EQ(idle->emitter_running, 0);
    EXPECT_EQ(idle->emitter_end_time, 100);
}

// An on-kill emitter fires where the kill contact (hit reason 0) runs it:
// the player squashing a spider fires it, a kill handling without that
// contact (an ordinary object that changes when touched) does not.
TEST_F(emitters, AnOnKillEmitterFiresWhenThePlayerSquashesIt) {
    const struct {
        const char* hit_name;
        bool fires;
    } rows[] = {
        {"#SPIDER", true},
        {"#CRATE", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hit_name);
        engine_state_reset();
        // This file is what the hit object's alternative names, so the kill can spawn its remains.
        write_file("data/gfx/remains.ovra", {"object_internal_name.s", "#REMAINS"});
        clock_test_set_ms(2000);
        world_object* splash = add_particle("#SPLASH", 500);
        add_object("#PLAYER", 90, 200, 1);
        world_object* hit = add_emitter(emitter_type_on_kill, "#SPLASH", 100, 200, 2);
        hit->internal_name = row.hit_name;
        hit->collision = 1;
        hit->removable = 1;
        hit->change_on_collision = 1;
        // The definition path follows the name, e.g. "#CRATE" gives "data/gfx/CRATE.ovra".
        hit->definition_path = "data/gfx/" + std::string(row.hit_name).substr(1) + ".ovra";
        hit->alternative = "remains.ovra";
        engine.collision_mover_name = "#PLAYER";
        engine.collision_hit_name = row.hit_name;
        ASSERT_TRUE(list_make_current(engine.world_objects, hit));
        engine_dispatch_collision("#PLAYER", row.hit_name);
        EXPECT_EQ(splash->emitter_running == 1, row.fires);
        EXPECT_EQ(splash->x, row.fires ? 100 : 7);
        // A fired particle also takes the emitter's layer 2, not only its position.
        EXPECT_EQ(splash->layer, row.fires ? 2 : 0);
        EXPECT_EQ(hit->is_active, 0) << "killed either way";
        // Four objects are splash, player, hit and the remains: the hit object is deactivated but
        // stays in the list.
        EXPECT_EQ(list_count(engine.world_objects), 4) << "its remains spawned";
    }
}

}  // namespace
