#pragma once
// "UpdateQVUSD": the form on which one user's own schedule state of a task is added, changed or deleted (next run,
// last run, advance warning, disabled and skip-next for that user alone), on the task editor's thread with the
// QVUSD buffer handed over. A new row starts disabled, as the file primes it.

#include "organiser/RecordForm.h"
#include "ui_UpdateQVUSD.h"

#include <cstdint>
#include <string>

namespace organiser {

inline constexpr std::string_view UpdateQVUSDProcedure = "UpdateQVUSD";

class UpdateQVUSD final : public RecordForm {
public:
    UpdateQVUSD();
    ~UpdateQVUSD() override;

protected:
    ui::Level Init() override;
    void CloseFiles() override;
    ui::Level TakeAccepted() override;

private:
    // The date the calendar gives (the date itself without a calendar).
    std::int32_t pickDate(std::int32_t date, std::string_view title);

    Ui::UpdateQVUSD form_;
    std::string userName_;
};

} // namespace organiser
