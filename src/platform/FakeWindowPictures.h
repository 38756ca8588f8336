/*
 * Holds pictures by name in memory and logs the names shown, so a test can check what was kept,
 * how often and in what order it appeared.
 */
#pragma once
// Window pictures for tests: what was kept and shown, in order.

#include "platform/WindowPictures.h"

#include <map>
#include <vector>

namespace platform {

class FakeWindowPictures final : public WindowPictures {
public:
    bool use(std::uintptr_t window) override {
        // The window is remembered even when the answer is false.
        window_ = window;
        return usable;
    }
    void keep(const std::string& name, const QImage& image) override {
        images[name] = image;
        ++keeps;
    }
    bool kept(const std::string& name) const override { return images.count(name) != 0; }
    void forget() override { images.clear(); }
    void show(const std::string& name) override {
        // A show counts only after use() got a nonzero window and while the picture is kept.
        if (window_ && images.count(name))
            shown.push_back(name);
    }

    bool usable = true;
    std::map<std::string, QImage> images;
    int keeps = 0;
    std::vector<std::string> shown;

private:
    std::uintptr_t window_ = 0;
};

} // namespace platform
