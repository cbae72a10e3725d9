/*
 * Draws uniform and Gaussian numbers from one MT19937 held as a function-local static, so that it
 * exists before the first draw whatever the order of static initialisation. Uniform reals are
 * scaled 32-bit words, and the Gaussian deviates are built from those reals.
 */
#include "core/util/Random.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {
// std::mt19937 is the reference generator, and its default state is the one
// seeded with 5489, which is what an unseeded first draw must use.
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

struct GaussCache {
  bool full = false;
  double value = 0.0;
};

GaussCache& Cache() {
  static GaussCache cache;
  return cache;
}
}  // namespace

void MTSeed(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t MTRandomInt32() { return static_cast<std::uint32_t>(Generator()()); }

double RealFromWord(std::uint32_t word) { return static_cast<double>(word) * 0x1p-32; }

double MTRandomReal() { return RealFromWord(MTRandomInt32()); }

double UniformRandom() { return MTRandomReal(); }

double UniformRandomPositive() {
  double u = MTRandomReal();
  while (u == 0.0) u = MTRandomReal();
  return u;
}

double GaussRandom() {
  GaussCache& cache = Cache();
  if (cache.full) {
    cache.full = false;
    return cache.value;
  }
  double x = 0.0;
  double y = 0.0;
  double r = 0.0;
  // Only points strictly inside the unit circle are kept, about 79% of them; r = 0 must be drawn
  // again because the next step takes its logarithm and divides by it.
  do {
    x = 2.0 * MTRandomReal() - 1.0;
    y = 2.0 * MTRandomReal() - 1.0;
    r = x * x + y * y;
  } while (!(r > 0.0 && r < 1.0));
  const double f = std::sqrt(-2.0 * std::log(r) / r);
  cache.value = x * f;
  cache.full = true;
  return y * f;
}

void SeedRandomFromTime() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

void InitRandom() {
  SeedRandomFromTime();
  // The clock seeding has to come first: without it rand() would start from the same number in
  // every run.
  MTSeed(static_cast<std::uint32_t>(std::rand()));
}
