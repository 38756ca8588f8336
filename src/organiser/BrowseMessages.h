#pragma once
// "BrowseMessages": the stored e-mail messages in four orders chosen by tab, with the message form behind New,
// Cop&y, Edit and Delete, and "Send E-mail" queueing a one-step script that sends the highlighted message on the
// scheduler's tick. Guarded by the user lock. Called to select, it is a pick list on its caller's thread that hands
// the chosen message to the Send Email step being edited.

#include "organiser/ListWindow.h"
#include "ui_BrowseMessages.h"

#include <cstdint>
#include <functional>

namespace organiser {

inline constexpr std::string_view BrowseMessagesProcedure = "BrowseMessages";
inline constexpr int UpdateMessagesNumber = 1;
inline constexpr int MessageOrders = 4;

// Queues the sending of a stored message as a one-step script; set by the program, which owns the queue. Once the
// step has run, the thread given gets MessageSentEvent or MessageNotSentEvent with the message's number as its key
// code.
using MessageQueuer = std::function<void(std::int32_t emailId, int thread)>;
inline constexpr int MessageSentEvent = 1547;
inline constexpr int MessageNotSentEvent = 1548;
MessageQueuer& MessageQueuing();

class BrowseMessages final : public ListWindow {
public:
    BrowseMessages();
    ~BrowseMessages() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    ui::Level TakeEvent() override;
    ui::Level TakeAccepted() override;

private:
    void sendHighlighted();
    void takeSendResult(bool sent, std::int32_t emailId);

    Ui::BrowseMessages form_;
    TabOrderBrowse browse_{*this};
    lists::XploreClass xplore_;
};

} // namespace organiser
