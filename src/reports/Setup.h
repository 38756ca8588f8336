#pragma once
// The options window "Options" (procedure Setup): eight tabs of controls bound to the program-wide options, so
// every edit takes effect at once; OK checks the lock passwords and stores every option, Cancel reads them all back
// from the store, and closing the window otherwise keeps the edits for this run only. It is called on the frame's
// thread after the lock password; the frame holds the scheduler while it is open.

#include "common/ProgramServices.h"
#include "reports/SetupOptions.h"
#include "ui/WindowManager.h"

#include <memory>

namespace Ui {
class Setup;
}

namespace reports {

class Setup final : public ui::WindowManager {
public:
    // The options edited are the program-wide variables; services: the program's store, lock check and loaders.
    explicit Setup(engine::ProgramServices& services = engine::programServices(),
                   data::QvGlobals& globals = data::globals());
    ~Setup() override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;

private:
    void bindControls();
    void fillDateFormats();
    void showLockEntries();
    void showLogExitCodes();
    void testSettings();

    engine::ProgramServices& services_;
    data::QvGlobals& g_;
    std::unique_ptr<Ui::Setup> form_;
    std::unique_ptr<SetupOptions> options_;
};

} // namespace reports
