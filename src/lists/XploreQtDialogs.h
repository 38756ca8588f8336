#pragma once
// The list commands' dialogs as the program shows them: windows of their own (Xplore*Window), each called on the
// list's thread over the list's window, and the font dialog.

#include "lists/XploreDialogs.h"

#include <QFont>
#include <QPixmap>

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

// A small square of a colour value (transparent for none), as the colour lists show it.
QPixmap ColourSwatch(int value);
// The Qt font of a list font (its colour aside).
QFont ListFontOf(const ListFont& font);

} // namespace lists
