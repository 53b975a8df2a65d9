// One fixed generator, so a seeded run repeats on every machine: the seed
// goes through splitmix64 to fill the four words of xoshiro256** (Blackman
// and Vigna), and bounded draws reject the few values that would make a
// modulo uneven. Never reseeded, it runs as if seeded with 0.
#include "platform/random.h"

namespace {

struct random_state {
    std::uint64_t s[4];
};

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

random_state seeded(std::uint64_t seed) {
    random_state r;
    for (std::uint64_t& word : r.s) word = splitmix64(seed);
    return r;
}

random_state& generator() {
    static random_state state = seeded(0);
    return state;
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t next(random_state& r) {
    std::uint64_t* s = r.s;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

}  // namespace

void random_reseed(std::uint64_t seed) { generator() = seeded(seed); }

std::int64_t random_up_to(std::int64_t n) {
    if (n <= 0) return 0;
    const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;  // at most 2^63
    // 2^64 mod range: draws below it would favour the small results.
    const std::uint64_t threshold = (0 - range) % range;
    for (;;) {
        std::uint64_t x = next(generator());
        if (x >= threshold) return static_cast<std::int64_t>(x % range);
    }
}
