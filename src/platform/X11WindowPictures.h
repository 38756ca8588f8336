#pragma once
// Window pictures on X: each picture a pixmap of the server's at the window's depth, set as the window's background
// and the window cleared to it.

#include "platform/WindowPictures.h"

#include <map>

struct _XDisplay;
struct _XGC;

namespace platform {

class X11WindowPictures final : public WindowPictures {
public:
    // On the toolkit's connection, which outlives this object.
    explicit X11WindowPictures(_XDisplay* display);
    ~X11WindowPictures() override;

    bool use(std::uintptr_t window) override;
    void keep(const std::string& name, const QImage& image) override;
    bool kept(const std::string& name) const override { return images_.count(name) != 0; }
    void forget() override;
    void show(const std::string& name) override;

private:
    unsigned long upload(const QImage& image);

    _XDisplay* display_;
    unsigned long window_ = 0;
    int depth_ = 0;
    void* visual_ = nullptr; // the window's Visual
    _XGC* gc_ = nullptr;
    std::map<std::string, QImage> images_;
    std::map<std::string, unsigned long> pixmaps_; // the server's copies, sent when first shown
};

} // namespace platform
