/*
 * Sets up a browse window over a people file, with columns, sort orders and locators handed to the
 * list enhancement in xplore_. Init builds in order of need: file, form, browse, list, then the
 * columns and the sorts made from them. A file that does not open, a list that does not attach or
 * sorts that cannot be added end it with Fatal.
 */
#include "TestXploreList.h"

#include "ui/ProcedureRegistry.h"

namespace xploretest {

namespace {
ui::ProcedureRegistration registration("TestXploreList", &ui::WindowProcedure<TestXploreList>);
} // namespace

// Returns a reference to one name shared by all windows of this class; a test assigns it before
// Init reads it.
std::string& TestXploreList::FileName() {
    static std::string name;
    return name;
}

ui::Level TestXploreList::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    file_.setName(FileName());
    if (file_.open() != runtime::ErrorCode::NoError)
        return ui::Level::Fatal;
    Open(form_);
    browse_.Init(file_, *form_.List, form_.List);
    if (!form_.List->Attach(*this, browse_))
        return ui::Level::Fatal;
    xplore_.Init(*this, browse_, *form_.List, lists::SortMark::Header);
    xplore_.AddField({"PEO:Name", "Name of the person", true, ui::LocatorKind::Step});
    xplore_.AddField({"PEO:Team", "Team the person plays in", true, ui::LocatorKind::None, {}, false, true});
    xplore_.AddField({"PEO:Joined", "Day the person joined", true});
    xplore_.AddField({"PEO:Score", "Points scored", false, ui::LocatorKind::None, {}, true});
    ui::ListColumn id;
    id.width = 30;
    id.justification = 'R';
    id.header = "ID";
    id.picture = "n7";
    xplore_.AddField({"PEO:ID", "Number of the person", true, ui::LocatorKind::None, id});
    // Sorting by team falls back to the name within a team, and the ID added next settles equal
    // names.
    xplore_.AddSortComponents("PEO:Team", {{"PEO:Team", false, "s8"}, {"PEO:Name", false, "s16"}});
    xplore_.AddToEverySort({{"PEO:ID", false, "n7"}}, false);
    browse_.AddSortOrder(browsetest::ByID);
    if (!xplore_.AddAllColumnSortOrders())
        return ui::Level::Fatal;
    return ui::Level::Benign;
}

ui::Level TestXploreList::TakeAccepted() {
    // Close is called first, yet the base class still gets the event.
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

} // namespace xploretest
