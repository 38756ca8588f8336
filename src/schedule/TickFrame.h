#pragma once
// What the scheduler tick shows and asks through the main frame: its title, the second status-bar zone, the tray
// tip and icons, the busy animation, the script marker, and the questions and warnings of a run.

#include <string>
#include <string_view>

namespace engine {

class TickFrame {
public:
    virtual ~TickFrame() = default;

    virtual std::string title() const = 0;
    virtual void setTitle(std::string_view title) = 0;
    virtual bool minimised() const = 0;
    // The user lock's "unlocked" state; ended when the frame is minimised.
    virtual bool unlocked() const = 0;
    virtual void endUnlocked() = 0;

    virtual std::string statusText() const = 0; // the second zone of the status bar
    virtual void setStatusText(std::string_view text) = 0;
    virtual void setTrayTip(std::string_view tip) = 0;
    virtual void setAnimation(std::string_view icon) = 0;
    virtual void setScriptMarker(std::string_view marker, bool scriptControlEnabled) = 0;
    virtual void clearScriptMarker() = 0;
    virtual void showIdleIcon() = 0;
    virtual void showBusyIcon() = 0;
    virtual void allowMinimize(bool allow) = 0;
    // Brings the frame back from the notification area.
    virtual void restore() = 0;
    virtual void bringToTop() = 0;

    // A Yes/No question with the exclamation icon; true for Yes.
    virtual bool askYesNo(std::string_view text, std::string_view title) = 0;
    virtual void warn(std::string_view text, std::string_view title) = 0;
    // A warning that leaves the tick going: it stays up until the user closes it, and a second one while it is
    // still up takes its place.
    virtual void notify(std::string_view text, std::string_view title) { warn(text, title); }
    // The program is closing down: a question closed now was not answered by the user.
    virtual bool closing() const { return false; }
};

} // namespace engine
