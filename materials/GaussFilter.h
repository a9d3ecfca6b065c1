// The Gaussian kernel and the pixel passes of the image blurs: every output
// pixel is the weighted sum of the n x n pixels around it, read from an
// untouched copy, with the edge pixels repeated beyond the border.
#pragma once

#include <vector>

#include "materials/PixelTypes.h"

class Image;

// The kernel's side for a radius: 2 ceil(R - 0.5) + 1; 0 for a radius of 0
// or below, which blurs nothing.
int gaussSide(float radius);
// n x n weights 2^(-2 (u^2 + v^2)) for offsets (u, v) in radii, summing to 1.
void createGaussFilter(float radius, int n, float* kernel);

// Pixel (x, y) of destination from source (both RGB8Bit, or both RGBA8Bit).
void filterRGB8Bit(const float* kernel, int n, int x, int y, Image* source, Image* destination);
void filterRGBA8Bit(const float* kernel, int n, int x, int y, Image* source, Image* destination);
// Pixel (x, y) of an RGBA8Bit source into a 4-byte buffer in the byte order
// alpha, red, green, blue (ARGB) or blue, green, red, alpha (BGRA).
void filterToARGB8(const float* kernel, int n, int x, int y, Image* source, int width, int rowBytes, int height,
                   unsigned char* buffer);
void filterToBGRA8(const float* kernel, int n, int x, int y, Image* source, int width, int rowBytes, int height,
                   unsigned char* buffer);

// The thresholds of a contrast amount, in the red, green and blue bytes.
RGBA8Bit contrastThresholds(float amount);
// Whether a pixel off both axes within the diamond of the radius differs
// from pixel (x, y) by more than the thresholds (RGB8Bit or RGBA8Bit image).
bool contrastCheckRGBA8Bit(int x, int y, float radius, const RGBA8Bit& thresholds, Image* image, int width, int height);
