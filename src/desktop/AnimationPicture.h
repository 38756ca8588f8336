#pragma once
// A small picture that changes every second or so, as the frame's busy animation does. On X each picture goes to
// the server once, laid over what the widget's parent draws beneath it, and the server shows it as the background
// of a window of its own: a change is two tiny requests, with no paint pass, no image sent and no wait for the
// server. A run of pictures is handed to the server at once, each to be presented at the screen refresh nearest its
// moment, so the program sleeps while it plays; where the server cannot, a timer moves the run on. Elsewhere (or when
// the window's depth is not one it knows) it paints as a label would.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace desktop {

class AnimationPicture : public QWidget {
public:
    // Draws the picture of a name at the widget's size in device pixels, the first time the name is shown.
    using Drawing = std::function<QPixmap(const std::string& name, QSize size)>;

    AnimationPicture(QWidget* parent, Drawing draw);
    ~AnimationPicture() override;

    // Shows the picture of that name, and stops a run of pictures. Pictures are kept for the widget's life.
    void showPicture(const std::string& name);
    // From one period from now, shows the pictures one after another, one each period, and then again from the
    // first, until another picture is shown, the run is stopped or the widget is hidden. The server is handed two
    // minutes' worth at a picture a second; the run then rests at its last.
    void playPictures(const std::vector<std::string>& names, std::chrono::milliseconds period);
    // Stops a run of pictures at the one it shows.
    void stopPlaying();
    bool playing() const;
    std::string shownName() const;
    // True while the server shows the pictures.
    bool shownByServer() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class ServerWindow;
    class Player;

    const QPixmap& picture(const std::string& name);
    void show(const std::string& name);
    void playNext();

    Drawing draw_;
    std::map<std::string, QPixmap> pictures_;
    std::string shown_;
    ServerWindow* server_ = nullptr; // a child widget, owned by this one
    // A run played here, where the server cannot play it.
    QTimer nextPicture_;
    std::vector<std::string> run_;
    std::size_t runShown_ = 0;
};

} // namespace desktop
