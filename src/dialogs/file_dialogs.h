#pragma once
// The open-file dialogs of the designer: the centred one with a filter of one
// file type and all files, and the picture file browser.
#include <QString>

namespace KXDesign {

inline constexpr unsigned kStrAllFiles = 27016;
inline constexpr unsigned kStrAllPictureFiles = 27012;
inline constexpr unsigned kStrBitmapFiles = 27005;
inline constexpr unsigned kStrMetafiles = 27014;

// "description(*.ext)", "*.ext", "全部文件(*.*)", "*.*" as a double-NUL list.
QString BuildFileFilter(const QString& description, const QString& extension);
// The initial file name of the open dialog for a path: the trimmed directory,
// a separator and the trimmed name stripped of the characters no file name
// holds, or the directory alone when no character is kept; a path without a
// directory gives the name alone.
QString InitialOpenFileName(const QString& initialPath);
// The centred open dialog; on OK the chosen path and its file title, else both empty.
bool ShowOpenFileDialog(QString* path, const QString& description, const QString& extension,
                        const QString& initialPath, QString* fileTitle);
bool PromptOpenFileName(QString* path, const QString& description, const QString& extension,
                        const QString& initialPath);
bool PromptOpenFileNameAndTitle(QString* path, const QString& description, const QString& extension,
                                const QString& initialPath, QString* fileTitle);
// The open dialog for a picture file (all pictures, raster pictures,
// metafiles); the chosen path, or empty when cancelled.
QString BrowsePictureFile();

} // namespace KXDesign
