/*
 * Draws one rectangle into an enhanced metafile on disk through libEMF, closes it, then reads the
 * finished file back as raw bytes.
 */
#include "emf_fixture.h"

#include <cstdio>

#include <libEMF/emf.h>

namespace KXTestFixture {

std::string WriteEmfRectangle(const std::string& path, int frameWidth, int frameHeight, int left, int top,
                              int right, int bottom, unsigned colorref)
{
    RECT frame{0, 0, frameWidth, frameHeight};
    HDC dc = CreateEnhMetaFileA(0, path.c_str(), &frame, "fixture\0\0");
    if (!dc)
        return {};
    HBRUSH brush = CreateSolidBrush(colorref);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, left, top, right, bottom);
    // The old objects go back first, because a brush should not be deleted while selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    // Closing completes the file, so it must precede the read; deleting the handle leaves the disk
    // file in place.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    DeleteEnhMetaFile(metafile);
    std::string bytes;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            bytes.append(buffer, got);
        std::fclose(in);
    }
    return bytes;
}

} // namespace KXTestFixture
