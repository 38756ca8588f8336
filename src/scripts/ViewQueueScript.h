#pragma once
// "Current Script": the steps waiting in the running-script queue, shown live (a copy taken under the queue's lock at
// each timer event), one step's details, and Delete, which takes a pending step out of the queue so that the
// interpreter never runs it. Taking out the end of a block or of a script asks first, as it changes how the running
// scripts go on.

#include "scripting/ScriptQueue.h"
#include "ui/WindowManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class ViewQueueScript;
}

namespace scripts {

inline constexpr std::string_view ViewQueueScriptProcedure = "ViewQueueScript";
inline constexpr std::size_t QueueDetailSize = 80;
inline constexpr std::string_view QueueDeleteTitle = "Delete Step";

// The detail text of a queued step: due date, due time, action, description and the record's own bytes, each byte
// that is no printable character shown as "."; cut to QueueDetailSize bytes.
std::string QueueStepDetail(const engine::ScriptQueueEntry& entry);

class ViewQueueScript final : public ui::WindowManager {
public:
    // queue: none when no scheduler runs; the list is empty then.
    explicit ViewQueueScript(engine::ScriptQueue* queue);
    ~ViewQueueScript() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    void refresh();
    void showDetail();
    void removeHighlighted();
    const engine::ScriptQueueEntry* highlighted() const;

    std::unique_ptr<Ui::ViewQueueScript> form_;
    engine::ScriptQueue* queue_;
    std::vector<engine::ScriptQueueEntry> shown_;
};

} // namespace scripts
