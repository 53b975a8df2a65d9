// Random numbers from one fixed generator (splitmix64 seeded state feeding
// xoshiro256**), so a seeded run repeats exactly on every machine.
#pragma once
#include <cstdint>

void random_reseed(std::uint64_t seed);
// A whole number from 0 to n inclusive; n of 0 or less gives 0.
std::int64_t random_up_to(std::int64_t n);
