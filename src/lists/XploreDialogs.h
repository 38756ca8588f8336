#pragma once
// The list commands' dialogs, behind one interface: the program shows them with Qt (XploreQtDialogs), tests answer
// them. Every dialog applies each change to the list at once through the function it is given; closing it only
// closes it.

#include "lists/XploreLayout.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lists {

class XploreProperties;
struct XplorePreferences;

struct SpinRequest {
    std::string caption;
    std::string prompt;
    int value = 0;
    bool ranged = false; // column values stop at 0 and 255; the list box's have no range
};

struct ListFont {
    std::string name;
    int point = 0;
    int colour = 0;
    int style = 400;
    bool operator==(const ListFont&) const = default;
};

class XploreDialogs {
public:
    static constexpr int MaxColumnValue = 255;
    static constexpr int MaxHeaderText = 25;

    virtual ~XploreDialogs() = default;
    // The "Attribute" spin dialog: apply takes every value the spin shows.
    virtual void Spin(const SpinRequest& request, const std::function<void(int)>& apply) = 0;
    // The "Attribute" entry dialog: the text accepted, nothing when closed without one.
    virtual std::optional<std::string> Entry(std::string_view caption, std::string_view prompt,
                                             std::string_view text) = 0;
    // "Column Colors": normal background, normal text, selected background, selected text in the order the list
    // keeps them (normal text, normal background, selected text, selected background); apply takes every choice.
    virtual void Colours(std::string_view caption, std::array<int, 4> colours,
                         const std::function<void(const std::array<int, 4>&)>& apply) = 0;
    // A font (with its colour and style); nothing when cancelled.
    virtual std::optional<ListFont> Font(std::string_view title, const ListFont& font) = 0;
    // "Preferences": edits the graph preferences in place.
    virtual void Preferences(XplorePreferences& preferences) = 0;
    // "List Properties" over the list it edits.
    virtual void ListProperties(XploreProperties& properties) = 0;
};

// The dialogs in use (the Qt ones until others are installed); answers the ones replaced.
XploreDialogs& xploreDialogs();
std::unique_ptr<XploreDialogs> installXploreDialogs(std::unique_ptr<XploreDialogs> replacement);

} // namespace lists
