#pragma once
// Enhanced metafiles written with libEMF, kept apart from our headers since
// libEMF brings its own Windows type declarations.
#include <string>

namespace KXTestFixture {

// An EMF with a frame of frameWidth x frameHeight HIMETRIC and one rectangle
// (device units of libEMF's reference device) filled with the colour
// 0x00BBGGRR and no outline. Written through a file at path; empty on failure.
std::string WriteEmfRectangle(const std::string& path, int frameWidth, int frameHeight, int left, int top,
                              int right, int bottom, unsigned colorref);

} // namespace KXTestFixture
