#pragma once
// The viewer's search prompt: the text to find, offered again the next time. Called on the viewer's thread.

#include "ui/WindowManager.h"

#include <memory>
#include <string>

namespace Ui {
class ViewAsciiLogSearch;
}

namespace reports {

inline constexpr std::string_view ViewAsciiLogSearchProcedure = "ViewAsciiLogSearch";

class ViewAsciiLogSearch final : public ui::WindowManager {
public:
    explicit ViewAsciiLogSearch(std::string text);
    ~ViewAsciiLogSearch() override;

    const std::string& Text() const { return text_; }

protected:
    ui::Level Init() override;

private:
    std::unique_ptr<Ui::ViewAsciiLogSearch> form_;
    std::string text_;
};

} // namespace reports
