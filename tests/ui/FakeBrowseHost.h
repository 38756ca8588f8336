/*
 * Lets a browse run without a real window: its calls land in public fields that a test sets
 * beforehand or reads afterwards. The setters for row, thumb and text write the same fields the
 * getters read, so the browse gets back what it last showed. Controls serve only as map keys and
 * are never dereferenced.
 */
#pragma once
#include "ui/BrowseHost.h"
#include "ui/Requests.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace browsetest {

// A list and window in memory: shows as many rows as told, keeps what the browse shows, and answers the update
// procedure through a function the test gives.
class FakeHost : public ui::BrowseHost {
public:
    int rows = 10;
    int current = -1;
    int thumb = 0;
    int rowsShown = 0;
    std::map<QObject*, int> choices;
    std::map<QObject*, std::string> texts;
    std::map<QObject*, bool> enabled;
    std::vector<std::pair<int, int>> asked; // (procedure, request)
    // Left empty, each request is answered as cancelled. It receives the request but not the
    // procedure, which only asked records.
    std::function<int(int request)> form;
    int selected = 0;
    std::vector<std::string> problems;

    int VisibleRows() const override { return rows; }
    int CurrentRow() const override { return current; }
    int ThumbPosition() const override { return thumb; }
    void ShowRows() override { ++rowsShown; }
    void ShowCurrent(int row) override { current = row; }
    void ShowThumb(int position) override { thumb = position; }
    int Choice(QObject* control) const override {
        // A control without an entry answers -1, which keeps it apart from a choice of 0.
        auto found = choices.find(control);
        return found == choices.end() ? -1 : found->second;
    }
    std::string Text(QObject* control) const override {
        auto found = texts.find(control);
        return found == texts.end() ? std::string() : found->second;
    }
    void SetText(QObject* control, std::string_view text) override { texts[control] = std::string(text); }
    void Enable(QObject* control, bool on) override { enabled[control] = on; }
    int Ask(int procedure, int request) override {
        // Recorded before form runs, so a nested Ask made by form is listed after this one.
        asked.emplace_back(procedure, request);
        return form ? form(request) : ui::RequestCancelled;
    }
    void Selected() override { ++selected; }
    void Problem(std::string_view text) override { problems.emplace_back(text); }
};

} // namespace browsetest
