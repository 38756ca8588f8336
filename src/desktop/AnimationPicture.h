#pragma once
// A small picture that changes every second or so, as the frame's busy animation does. On X each picture goes to
// the server once, laid over what the widget's parent draws beneath it, and the server shows it as the background
// of a window of its own: a change is two tiny requests, with no paint pass, no image sent and no wait for the
// server. Elsewhere (or when the window's depth is not one it knows) it paints as a label would.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace desktop {

class AnimationPicture : public QWidget {
public:
    explicit AnimationPicture(QWidget* parent);
    ~AnimationPicture() override;

    // Shows the picture kept under that name; draw makes it, at the widget's size in device pixels, the first time
    // the name is shown. Pictures are kept for the widget's life.
    void showPicture(const std::string& name, const std::function<QPixmap(QSize)>& draw);
    const std::string& shownName() const { return shown_; }
    // True while the server shows the pictures.
    bool shownByServer() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class ServerWindow;

    std::map<std::string, QPixmap> pictures_;
    std::string shown_;
    ServerWindow* server_ = nullptr; // a child widget, owned by this one
};

} // namespace desktop
