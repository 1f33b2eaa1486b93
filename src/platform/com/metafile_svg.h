#pragma once
// Repairs of the SVG that libwmf and libemf2svg write, so that Qt's SVG
// renderer draws what GDI would play from the metafile.
#include <QByteArray>
#include <QString>

namespace KXPlatform {

// Text as SVG character data: UTF-8 with the markup characters escaped and the
// characters XML does not allow dropped.
QByteArray SvgCharacterData(const QString& text);

// Open polylines are stroked only: GDI's Polyline never fills, while SVG fills
// a polyline black unless told otherwise.
QByteArray WithUnfilledPolylines(const QByteArray& svg);

// libemf2svg closes every path bracket when it ends it; a path that is only
// stroked keeps its figures open (a figure closed by the metafile keeps its own Z).
QByteArray WithOpenStrokedPaths(const QByteArray& svg);

// Declares the xlink prefix on the root element when the SVG uses it
// without declaring it (libwmf's images).
QByteArray WithXlinkNamespace(const QByteArray& svg);

} // namespace KXPlatform
