#pragma once

#include <cstdint>

// The program-wide random numbers: one MT19937 generator (32-bit, reference
// seeding and tempering) and one cache for the second Gaussian deviate of a
// pair, shared by every caller. Not synchronised: one thread only.

// Seeds the generator; without any seeding the first draw seeds with 5489.
void MTSeed(std::uint32_t seed);

// The next 32-bit output of the generator.
std::uint32_t MTRandomInt32();

// A 32-bit word scaled by 2^-32 onto [0, 1): the top word stays below 1.
double RealFromWord(std::uint32_t word);

// Uniform on [0, 1).
double MTRandomReal();
double UniformRandom();

// Uniform on (0, 1): a draw of 0 is drawn again.
double UniformRandomPositive();

// A standard normal deviate by the polar method; each accepted pair yields
// two deviates, the second kept for the next call.
double GaussRandom();

// Seeds the C library's generator with the current time in seconds; the
// MT19937 stream is not touched.
void SeedRandomFromTime();

// The start-up seeding: the C library's generator from the clock, then
// MT19937 from that generator's first number.
void InitRandom();
