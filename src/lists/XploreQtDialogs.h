#pragma once
// The list commands' dialogs on Qt widgets, modal over the list's window.

#include "lists/XploreDialogs.h"

namespace lists {

class XploreQtDialogs final : public XploreDialogs {
public:
    void Spin(const SpinRequest& request, const std::function<void(int)>& apply) override;
    std::optional<std::string> Entry(std::string_view caption, std::string_view prompt, std::string_view text) override;
    void Colours(std::string_view caption, std::array<int, 4> colours,
                 const std::function<void(const std::array<int, 4>&)>& apply) override;
    std::optional<ListFont> Font(std::string_view title, const ListFont& font) override;
    void Preferences(XplorePreferences& preferences) override;
    void ListProperties(XploreProperties& properties) override;
};

} // namespace lists
