// The quest book: the quest objects collected on the loaded map. The
// collection that reaches the total plays the quest sound and opens the way
// on; from then on every frame keeps the portals open and the stop gates
// shut, whatever else changed them.
#include "engine.h"
#include "engine_state.h"
#include "platform/sound.h"
#include "platform/text.h"

static const int quest_sound_volume = 100;

void engine_collect_quest_object() {
    quest_book& q = engine.quest;
    q.collected += 1;
    // Tested on every collection, so each one after completion plays the
    // quest sound again.
    if (q.collected >= q.total) {
        q.complete = 1;
        engine_play_quest_sound(quest_sound_complete);
        engine_activate_quest_objects();
    }
}

void engine_update_quest_objects() {
    if (engine.quest.complete == 1) engine_activate_quest_objects();
}

namespace {

bool opens_with_quest(const std::string& name) {
    return text_equal(name, engine_name_portal) || text_equal(name, engine_name_sphere_teleport) ||
           text_equal(name, engine_name_glitter_white);
}

bool closes_with_quest(const std::string& name) { return text_equal(name, engine_name_stop_gate); }

}  // namespace

bool engine_is_quest_gate(const world_object& o) {
    return opens_with_quest(o.internal_name) || closes_with_quest(o.internal_name);
}

void engine_activate_quest_objects() {
    world_object* o = engine_current_object();
    if (!o) return;
    const std::string& name = o->internal_name;
    // A record the kill handling changed has handed over to its alternative:
    // woken, it would run out of time and change once more.
    if (opens_with_quest(name)) {
        if (o->killed == 0) o->is_active = 1;
    } else if (closes_with_quest(name))
        o->is_active = 0;
}

void engine_play_quest_sound(std::int64_t kind) {
    if (kind != quest_sound_complete) return;
    const pf_handle sound = engine.quest.all_gems_sound;
    // On a channel of its own: a quest sound still sounding goes on under the next.
    if (sound_exists(sound)) sound_play(sound, sound_flag_new_channel, quest_sound_volume);
}
