#pragma once
// What the scheduler's tick shows and asks through the main frame, and the frame's watch on the data folder, on
// the running frame: its title, status zone 2, tray tip and pictures, busy animation and script marker, the user
// lock, restoring and raising the frame, and its questions and warnings.

#include "schedule/TickFrame.h"
#include "schedule/TickServices.h"

#include <QMessageBox>
#include <QPointer>

namespace engine {

class Main;

class MainTickFrame final : public TickFrame, public ChangeNotification {
public:
    // The tick only looks at the change notification (the most it may wait is 10 ms): a change made later is seen
    // on the next tick, and a wait would hold the frame on every idle tick.
    static constexpr int ChangeWaitMs = 0;

    explicit MainTickFrame(Main& frame) : frame_(frame) {}

    std::string title() const override;
    void setTitle(std::string_view title) override;
    bool minimised() const override;
    bool unlocked() const override;
    void endUnlocked() override;
    std::string statusText() const override;
    void setStatusText(std::string_view text) override;
    void setTrayTip(std::string_view tip) override;
    void setAnimation(std::string_view icon) override;
    void setScriptMarker(std::string_view marker, bool scriptControlEnabled) override;
    void clearScriptMarker() override;
    void showIdleIcon() override;
    void showBusyIcon() override;
    void allowMinimize(bool allow) override;
    void restore() override;
    void bringToTop() override;
    bool askYesNo(std::string_view text, std::string_view title) override;
    void warn(std::string_view text, std::string_view title) override;
    void notify(std::string_view text, std::string_view title) override;
    bool closing() const override;

    bool signalled() override;

private:
    Main& frame_;
    QPointer<QMessageBox> notice_; // the warning left up while the tick goes on
};

} // namespace engine
