#pragma once
// String tables: a module answers LoadString by id. The designer's own module
// is its compiled-in tables; a language module is another table.
#include "kx/com/types.h"

#include <QHash>
#include <QString>

struct HINSTANCE__ {
    virtual ~HINSTANCE__() = default;
};

namespace KXPlatform {

class CStringModule : public HINSTANCE__ {
public:
    CStringModule() = default;

    // Reads every "*.tsv" table of a folder (a Qt resource folder works).
    static bool LoadFolder(const QString& folder, CStringModule* out, QString* error = nullptr);
    // Adds the lines of one table: "id<TAB>text", escapes \t \n \\, "#" comments.
    bool AddTable(const QByteArray& utf8, QString* error = nullptr);

    bool Find(UINT id, QString* text) const;
    int Count() const { return static_cast<int>(m_strings.size()); }
    QList<UINT> Ids() const { return m_strings.keys(); }

private:
    QHash<UINT, QString> m_strings;
};

// LoadString of the platform: the text of id in module; false and an empty
// text when the module is null or lacks the id.
bool LoadStringFromModule(HMODULE module, UINT id, QString* text);

} // namespace KXPlatform
