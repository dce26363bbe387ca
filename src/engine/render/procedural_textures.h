#pragma once
// Textures generated at start-up (the game ships no image files). Every generator is
// deterministic: the same arguments give the same pixels on every run. The noise-based ones tile
// seamlessly, so they can repeat across large ground pieces.
#include <cstdint>

#include "engine/render/texture.h"

namespace dl {

// Smooth value noise in 0..1 that repeats every `period` units in x and y.
float tileableNoise(float x, float y, int period, uint32_t seed);
// The same with separate periods along x and y (for noise stretched one way).
float tileableNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Sum of `octaves` noise layers, each of twice the frequency and half the weight; 0..1.
float tileableFbm(float x, float y, int period, int octaves, uint32_t seed);

// Noise blended between two colours; `cells` noise cells across the texture.
TexturePtr makeNoiseTexture(int size, uint32_t seed, const Color& a, const Color& b, int cells = 8,
                            int octaves = 4);
TexturePtr makeCheckerTexture(int size, int cells, const Color& a, const Color& b);
// `count` pairs of stripes; horizontal bands unless vertical.
TexturePtr makeStripesTexture(int size, int count, const Color& a, const Color& b,
                              bool vertical = false);
// Top row `top`, bottom row `bottom`.
TexturePtr makeGradientTexture(int width, int height, const Color& top, const Color& bottom);

// Surfaces of the tracks and props.
TexturePtr makeDirtTexture(int size, uint32_t seed);
TexturePtr makeGrassTexture(int size, uint32_t seed);
TexturePtr makeAsphaltTexture(int size, uint32_t seed);
// Warm sand with wind ripples across v.
TexturePtr makeSandTexture(int size, uint32_t seed);
TexturePtr makeWoodTexture(int size, uint32_t seed);
TexturePtr makeMetalTexture(int size, uint32_t seed);

// Clouds for the sky: red is the density (0 clear, 1 thick) and green how brightly the sun lights
// that spot (thick cloud deeper in is darker). Tiles both ways, so it can scroll.
TexturePtr makeCloudTexture(int size, uint32_t seed);
// The sky's cloud layer, made once per process on its first use from any thread (about 40 ms of
// noise, so a program makes it on a background thread before a clouded sky first needs it, not
// while starting up).
TexturePtr skyCloudTexture();

// Ripples for a water surface: red and green hold the slope of a tileable wave height along x
// and y (0.5: level), blue the height itself.
TexturePtr makeWaterTexture(int size, uint32_t seed);

// A soft round white puff with alpha falling to 0 at the rim (smoke, dust).
TexturePtr makePuffTexture(int size = 64);

}  // namespace dl
