/*
 * Prepares filter lists and a start name for the open dialogs, runs them modally over the active
 * window and hands back the chosen path. Filters are first written with a tab after each label and
 * each pattern, then ConvertFilterTabs turns them into the list form the dialogs take. The two
 * Prompt functions are thin fronts of ShowOpenFileDialog, while BrowsePictureFile calls the common
 * dialog directly with a fixed filter.
 */
#include "dialogs/file_dialogs.h"

#include "toolkit/file_paths.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/message_box.h"
#include "toolkit/center_file_dialog.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

using namespace KXPlatform;
using KXReuse::ConvertFilterTabs;
using KXReuse::GetResString;

QString BuildFileFilter(const QString& description, const QString& extension)
{
    // Description "Data" with extension "abc" gives the pairs "Data(*.abc)", "*.abc" and then the
    // all-files pair. All three arguments are replaced in one pass, so a "%1" inside the
    // description stays as it is.
    QString filter = QStringLiteral("%1(*.%2)\t*.%2\t%3(*.*)\t*.*\t")
                         .arg(description, extension, GetResString(kStrAllFiles));
    ConvertFilterTabs(filter);
    return filter;
}

QString InitialOpenFileName(const QString& initialPath)
{
    const QString directory = PathDirectory(initialPath).trimmed();
    QString kept;
    for (const QChar c : PathFileName(initialPath).trimmed())
        if (IsValidFileNameChar(c))
            kept += c;
    // Equal sizes mean that the file name is the whole path. If the directory is empty but the
    // name is shorter, for instance after a directory of blanks was trimmed away, the name still
    // gets a leading separator below.
    if (directory.isEmpty() && PathFileName(initialPath).size() == initialPath.size())
        return kept;
    return kept.isEmpty() ? directory : directory + QLatin1Char('/') + kept;
}

bool ShowOpenFileDialog(QString* path, const QString& description, const QString& extension,
                        const QString& initialPath, QString* fileTitle)
{
    // The outputs are emptied before initialPath is read, so a caller must not pass the same
    // string as path or fileTitle and as initialPath.
    if (path)
        path->clear();
    if (fileTitle)
        fileTitle->clear();
    KXReuse::CCenterFileDialog dialog(true, QString(), InitialOpenFileName(initialPath),
                                      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                                      BuildFileFilter(description, extension), GetActiveWindow());
    if (dialog.DoModal() != IDOK)
        return false;
    if (path)
        *path = dialog.GetPathName();
    if (fileTitle)
        *fileTitle = dialog.GetFileTitle();
    return true;
}

bool PromptOpenFileName(QString* path, const QString& description, const QString& extension,
                        const QString& initialPath)
{
    return ShowOpenFileDialog(path, description, extension, initialPath, nullptr);
}

bool PromptOpenFileNameAndTitle(QString* path, const QString& description, const QString& extension,
                                const QString& initialPath, QString* fileTitle)
{
    return ShowOpenFileDialog(path, description, extension, initialPath, fileTitle);
}

QString BrowsePictureFile()
{
    // In the patterns semicolons separate the extensions, as the common dialog requires; the
    // commas appear only in the labels the user reads.
    QString filter = QStringLiteral("%1(*.bmp,*.jpg,*.jpeg,*.gif,*.ico,*.emf,*.wmf)\t"
                                    "*.bmp;*.jpg;*.jpeg;*.gif;*.ico;*.emf;*.wmf\t"
                                    "%2(*.bmp,*.jpg,*.jpeg,*.gif,*.ico)\t*.bmp;*.jpg;*.jpeg;*.gif;*.ico\t"
                                    "%3(*.emf,*.wmf)\t*.emf;*.wmf\t")
                         .arg(GetResString(kStrAllPictureFiles), GetResString(kStrBitmapFiles),
                              GetResString(kStrMetafiles));
    ConvertFilterTabs(filter);
    OPENFILENAMEW ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER;
    return GetOpenFileName(&ofn) ? ofn.lpstrFile : QString();
}

} // namespace KXDesign
