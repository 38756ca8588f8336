#pragma once
// Pictures a window of the program's own shows as its background, kept by the window system: each picture is sent
// once, and showing one is two small requests with no answer, no paint pass in the program and no image sent. The
// busy animation turns so every second at the least cost to the program and to the X server.

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class WindowPictures {
public:
    virtual ~WindowPictures() = default;

    // Shows the pictures in that window (the toolkit's native id); false when they cannot be shown there (a depth or
    // visual the pictures are not sent in). Pictures kept for another window are forgotten.
    virtual bool use(std::uintptr_t window) = 0;
    // Keeps an image (of the window's size) under the name; it goes to the window system the first time it is shown.
    virtual void keep(const std::string& name, const QImage& image) = 0;
    virtual bool kept(const std::string& name) const = 0;
    // Forgets every picture kept (what lies beneath them changed).
    virtual void forget() = 0;
    // Shows a kept picture; nothing when the name is not kept or no window is in use.
    virtual void show(const std::string& name) = 0;
};

// The X server's, on the toolkit's own connection; none where the toolkit does not run on X.
std::unique_ptr<WindowPictures> ToolkitWindowPictures();

} // namespace platform
