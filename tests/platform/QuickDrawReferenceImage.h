#pragma once
// Compares an image pixel for pixel with its reference under
// tests/fixtures/quickdraw/<name>.png. With HALVOREN_REGENERATE_FIXTURES=1
// in the environment the reference is written from the image instead (the
// test then passes and says so); a missing reference fails, so references
// are never made silently. On a mismatch the image is written to the test
// scratch folder as <name>.actual.png for a look.
#include <string>

#include <gtest/gtest.h>

#include "platform/quickdraw/PixelBuffer.h"

::testing::AssertionResult matchesReferenceImage(const std::string& name, const platform::PixelBuffer& image);
