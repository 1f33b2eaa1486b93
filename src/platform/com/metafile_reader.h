#pragma once
// Windows metafiles (WMF, with or without the placeable header) and enhanced
// metafiles (EMF) as vector pictures: Debian's libwmf and libemf2svg turn them
// into SVG, which the picture keeps and Qt's SVG renderer draws.
#include "platform/com/ole_picture.h"

#include <QByteArray>
#include <QRectF>

#include <optional>

namespace KXPlatform {

// What the header of a metafile says, checked against the data.
struct MetafileInfo {
    SHORT type = PICTYPE_NONE;      // PICTYPE_METAFILE or PICTYPE_ENHMETAFILE
    LONG widthHimetric = 0;
    LONG heightHimetric = 0;
    qsizetype length = 0;           // bytes that make up the metafile (up to its end record)
    // The picture frame in the coordinates of the SVG the library writes.
    QRectF svgFrame;
    bool placeable = false;
};

// Metafiles larger than this are refused.
constexpr qsizetype kMaxMetafileBytes = qsizetype(64) * 1024 * 1024;

// Checks an EMF header and its record chain; nothing when the bytes are no
// sound enhanced metafile.
std::optional<MetafileInfo> ParseEnhancedMetafile(const QByteArray& bytes);
// Checks a WMF (placeable or not) header and its record chain.
std::optional<MetafileInfo> ParseWindowsMetafile(const QByteArray& bytes);

// The SVG of a metafile whose header has been checked; empty on failure. Its
// view box is the picture frame, so that the frame fills the target rectangle.
QByteArray EnhancedMetafileToSvg(const QByteArray& bytes, const MetafileInfo& info);
QByteArray WindowsMetafileToSvg(const QByteArray& bytes, MetafileInfo& info);

// The installed metafile reader: a picture, or null for anything else.
ComPtr<COlePicture> ReadMetafilePicture(const QByteArray& bytes);
// Installs ReadMetafilePicture with SetMetafileReader (done at library load too).
void InstallMetafileReader();

} // namespace KXPlatform
