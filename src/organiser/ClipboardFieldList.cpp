/*
 * Supplies the fixed table that tells the query dialog which clipboard columns can be searched,
 * pairing each caption with its CLI: field name and value kind.
 */
#include "organiser/ClipboardFieldList.h"

namespace organiser {

const std::vector<print::QueryField>& ClipboardFieldList() {
    using print::QueryFieldKind;
    // Built on the first call and then kept, so the returned reference stays valid for later
    // callers.
    static const std::vector<print::QueryField> fields = {
        {"Abbreviation", "CLI:Abbreviation", QueryFieldKind::Text, "", 20, {}},
        {"Category", "CLI:Category", QueryFieldKind::Text, "", 20, {}},
        {"Date", "CLI:ClipDate", QueryFieldKind::Date, "@d3", 4, {}},
        {"Time", "CLI:ClipTime", QueryFieldKind::Time, "@t3", 4, {}},
        {"Hash key (no spaces or graphic characters)", "CLI:ClipHashKey", QueryFieldKind::Text, "", 120, {}},
        {"Contents", "CLI:ClipContents", QueryFieldKind::Text, "", 8192, {}},
        {"Keep this clipboard record", "CLI:ClipKeep", QueryFieldKind::YesNo, "", 1, {}},
    };
    return fields;
}

} // namespace organiser
