/*
 * Turns a picture's name into a QIcon by way of one fixed table. Each request first brings the
 * name into its resource form, then scans the table for it. A hit gives the picture from the
 * program's resources, or the desktop theme's icon with that picture as its fallback. Themed
 * lookups share a cache that lasts for the run, while requests for the program's own picture build
 * a new icon each time. An unknown name gives a null icon rather than an error.
 */
#include "desktop/AppIcons.h"

#include <QString>

#include <map>

namespace desktop {

namespace {

struct IconEntry {
    std::string_view name; // resource name
    const char* theme;     // freedesktop icon name, or nullptr when none fits
    const char* own;       // our picture in the resources
};

// Names here must be in resource form, with "_ico" at the end, because the search compares them
// with a name already converted; an entry spelt "tray.ico" would not be found.
constexpr IconEntry icons[] = {
    {icon::Tray, nullptr, ":/velmora/icons/tray.png"},
    {icon::TrayBusy, nullptr, ":/velmora/icons/traybusy.png"},
    {icon::TrayBusy2, nullptr, ":/velmora/icons/traybus2.png"},
    {icon::Restore, "view-restore", ":/velmora/icons/restore.png"},
    {icon::ProgramWizard, "system-run", ":/velmora/icons/prgwiz16.png"},
    {icon::MessageWizard, "mail-message-new", ":/velmora/icons/msgwiz16.png"},
    {icon::ScriptWizard, "text-x-script", ":/velmora/icons/scrwiz16.png"},
    {icon::StopScript, "process-stop", ":/velmora/icons/stopscr.png"},
    {icon::HotKeys, "input-keyboard", ":/velmora/icons/keydown.png"},
    {icon::Options, "preferences-system", ":/velmora/icons/wrench16.png"},
    {icon::About, "help-about", ":/velmora/icons/fourstar.png"},
    {icon::Exit, "application-exit", ":/velmora/icons/exit.png"},
    {icon::Schedule, "x-office-calendar", ":/velmora/icons/schedule.png"},
    {icon::ToDo, nullptr, ":/velmora/icons/todo.png"},
    {icon::Contacts, "x-office-address-book", ":/velmora/icons/contacts.png"},
    {icon::Clipboard, "edit-paste", ":/velmora/icons/clipboard.png"},
    {icon::Messages, "internet-mail", ":/velmora/icons/messages.png"},
    {"~wrka_ico", nullptr, ":/velmora/icons/wrka.png"},
    {"~wrkb_ico", nullptr, ":/velmora/icons/wrkb.png"},
    {"~wrkc_ico", nullptr, ":/velmora/icons/wrkc.png"},
    {"~wrkd_ico", nullptr, ":/velmora/icons/wrkd.png"},
    {"~wrke_ico", nullptr, ":/velmora/icons/wrke.png"},
    {"~wrkf_ico", nullptr, ":/velmora/icons/wrkf.png"},
    {"~wrkg_ico", nullptr, ":/velmora/icons/wrkg.png"},
    {"~wrkas_ico", nullptr, ":/velmora/icons/wrkas.png"},
    {"~wrkbs_ico", nullptr, ":/velmora/icons/wrkbs.png"},
    {"~wrkcs_ico", nullptr, ":/velmora/icons/wrkcs.png"},
    {"~wrkds_ico", nullptr, ":/velmora/icons/wrkds.png"},
    {"~wrkes_ico", nullptr, ":/velmora/icons/wrkes.png"},
    {"~wrkfs_ico", nullptr, ":/velmora/icons/wrkfs.png"},
    {"~wrkgs_ico", nullptr, ":/velmora/icons/wrkgs.png"},
    {"~blank_ico", nullptr, ":/velmora/icons/blank.png"},
    {"busykey_ico", nullptr, ":/velmora/icons/busykey.png"},
    {"busykey2_ico", nullptr, ":/velmora/icons/busykey2.png"},
    {"busykey3_ico", nullptr, ":/velmora/icons/busykey3.png"},
    {"busykey4_ico", nullptr, ":/velmora/icons/busykey4.png"},
};

// The result points into the constant table, so it and the name inside it stay valid for the whole
// run. Null means that no entry has the name.
const IconEntry* find(std::string_view name) {
    const std::string resource = IconResourceName(name);
    for (const IconEntry& entry : icons)
        if (entry.name == resource)
            return &entry;
    return nullptr;
}

} // namespace

std::string IconResourceName(std::string_view name) {
    std::string resource(name);
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // under four characters. For "tray.ico" the size is 8, so position 4 is looked at and the
    // result is "tray_ico"; "tray_ico" itself has "_" there and passes unchanged.
    if (resource.size() >= 4 && resource[resource.size() - 4] == '.')
        resource[resource.size() - 4] = '_';
    return resource;
}

QIcon OwnIcon(std::string_view name) {
    const IconEntry* entry = find(name);
    return entry ? QIcon(QString::fromLatin1(entry->own)) : QIcon();
}

QIcon AppIcon(std::string_view name) {
    // One icon per name for the whole run: the pictures Qt renders from an icon are cached under that icon, so a
    // fresh icon for every tick's animation frame would fill the picture cache a few kilobytes a second.
    static std::map<std::string_view, QIcon> made;
    const IconEntry* entry = find(name);
    // Unknown names leave before the cache is touched, so it can hold no more icons than the table
    // has entries.
    if (!entry)
        return QIcon();
    // The key is the table's name, not the caller's: the map stores a view, and the caller's text
    // may be gone by the next call. It also lets "tray.ico" and "tray_ico" share one icon.
    const auto found = made.find(entry->name);
    if (found != made.end())
        return found->second;
    const QIcon own(QString::fromLatin1(entry->own));
    return made[entry->name] = entry->theme ? QIcon::fromTheme(QString::fromLatin1(entry->theme), own) : own;
}

} // namespace desktop
