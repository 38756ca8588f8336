#pragma once
// "UpdateQVUSD": the form on which one user's own schedule state of a task is added, changed or deleted (next run,
// last run, advance warning, disabled and skip-next for that user alone), on the task editor's thread with the
// QVUSD buffer handed over. A new row starts disabled, as the file primes it.

#include "desktop/ColourTabClass.h"
#include "desktop/ReqFldClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateQVUSD.h"

#include <cstdint>
#include <memory>
#include <string>

namespace organiser {

inline constexpr std::string_view UpdateQVUSDProcedure = "UpdateQVUSD";

class UpdateQVUSD final : public ui::WindowManager {
public:
    UpdateQVUSD();
    ~UpdateQVUSD() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    // The date the calendar gives (the date itself without a calendar).
    std::int32_t pickDate(std::int32_t date, std::string_view title);

    Ui::UpdateQVUSD form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    desktop::ColourTabClass colourTabs_;
    std::string userName_;
    bool filesOpen_ = false;
};

} // namespace organiser
