/*
 * Registers the built-in key before touching the file, so it is there even when the file cannot be
 * opened or put in file order.
 */
#include "app/LoadHotKeys.h"

#include "data/QvFileSet.h"
#include "desktop/SysHotKeyClass.h"
#include "runtime/FixedText.h"

namespace engine {

void LoadHotKeys(desktop::SysHotKeyClass& hotKeys, data::QvFileSet& files) {
    hotKeys.AddKey(BuiltInHotKey);
    runtime::DataFile& file = files.File<data::SYSHOTKEYS>();
    const data::SYSHOTKEYS& row = files.record<data::SYSHOTKEYS>();
    if (files.Access<data::SYSHOTKEYS>().UseFile() != runtime::Level::Benign ||
        file.set(runtime::FileOrder) != runtime::ErrorCode::NoError)
        return;
    // The row reference shows the record each next() reads; any error ends the walk.
    while (file.next() == runtime::ErrorCode::NoError)
        if (row.Active)
            hotKeys.AddKey(runtime::text(row.HotKey));
}

} // namespace engine
