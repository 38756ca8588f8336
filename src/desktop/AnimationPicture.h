#pragma once
// A small picture that changes every second or so, as the frame's busy animation does. Each picture is drawn once,
// laid over what the widget's holder draws beneath it. Where the window system keeps pictures for a window (X), the
// widget holds a window of its own that shows them as its background: a change is two small requests, with no paint
// pass and no image sent. Elsewhere the widget paints them itself, opaque, so that a change repaints this widget alone
// and nothing behind it. A run of pictures is moved on by a timer of its own.

#include "platform/WindowPictures.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class AnimationPicture : public QWidget {
public:
    // Draws the picture of a name at the widget's size in device pixels, the first time the name is shown.
    using Drawing = std::function<QPixmap(const std::string& name, QSize size)>;

    // pictures: the window system's (none: painted here).
    AnimationPicture(QWidget* parent, Drawing draw,
                     std::unique_ptr<platform::WindowPictures> pictures = platform::ToolkitWindowPictures());
    ~AnimationPicture() override;

    // Shows the picture of that name, and stops a run of pictures. Pictures are kept for the widget's life.
    void showPicture(const std::string& name);
    // From one period from now, shows the pictures one after another, one each period, and then again from the
    // first, until another picture is shown, the run is stopped or the widget is hidden.
    void playPictures(const std::vector<std::string>& names, std::chrono::milliseconds period);
    // Stops a run of pictures at the one it shows.
    void stopPlaying();
    bool playing() const;
    std::string shownName() const { return shown_; }
    // True while the window system shows the pictures.
    bool shownByWindowSystem() const { return server_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class ServerWindow;

    const QPixmap& picture(const std::string& name);
    // The picture of the name (none for an empty name) over what lies beneath it.
    QImage composed(const std::string& name);
    void show(const std::string& name);
    // Hands the shown picture to the window system; false when it cannot show it (then it is painted here).
    bool showOnServer();
    void backdropChanged();
    void playNext();

    Drawing draw_;
    std::unique_ptr<platform::WindowPictures> pictures_;
    ServerWindow* server_ = nullptr; // a child widget, owned by this one, while the window system shows the pictures
    std::map<std::string, QPixmap> drawn_;
    std::map<std::string, QPixmap> laid_; // painted here: laid over the backdrop
    std::string shown_;
    QTimer nextPicture_;
    std::vector<std::string> run_;
    std::size_t runShown_ = 0;
    bool composing_ = false;
};

} // namespace desktop
