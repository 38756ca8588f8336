#pragma once
// The list's "&Output" commands over the whole list: print all (or the rows shown), export to delimited text or
// HTML, and the bar graph of a column. Work over every row reads the browse's order, range and filters from the
// first row on, one row at a time, under a progress window whose Cancel is live and which moves (and lets the
// other windows and the scheduler run) each time the percentage changes.

#include "lists/XploreExport.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class ProcessLauncher;
}

namespace ui {
class ListRow;
}

namespace lists {

class XploreClass;
struct XploreColumn;

// What the list windows set on their list object for its output.
struct XploreOutputSettings {
    std::string asciiFileName = "XPort.CSV"; // a name without a folder lands in the current folder
    std::string htmlFileName = "XPort.HTM";
    char separator = ',';
    bool browseHeader = true; // a header line or row in exports
    bool shellExecute = true; // the export is opened with the desktop's program for its type
    int minFontSize = 6;      // the print's smallest font size
    bool allPreview = true;   // "Print All" shows the preview first
    bool pagePreview = false; // "Print Page" prints at once
    int headerStyle = 400;    // weight of the printed headers
};

class XploreOutput {
public:
    static constexpr char Caption[] = "Xplore";
    static constexpr char ProgressTitle[] = "Progress...";
    static constexpr char QuitGraphText[] = "Are you sure you want to quit this Graphing Procedure?";
    static constexpr char TooComplexText[] = "Too complex to graph - exceeds max number of categories: ";
    static constexpr char NoCategoriesText[] = "There are no categories to Graph of '";
    static constexpr char OneCategoryText[] = "There is only one category to Graph of '";
    static constexpr char RecordText[] = "Record=";
    static constexpr char ShellErrorText[] = "Shell launching error:";
    static constexpr char ShellAdviceText[] = "\nyou may need to choose a program for this type of file\nin the "
                                              "desktop's file associations\nand then choose a program for ";

    explicit XploreOutput(XploreClass& xplore);

    void Export(ExportKind kind);
    // Every row (all) or the rows the list holds, to the preview or the printer as the settings say.
    void Print(bool all);
    void Graph();

    // What opens an export afterwards (the system's opener when none is set); tests set a fake.
    static void SetOpener(platform::ProcessLauncher* opener);

private:
    class Reading;
    void open(const std::string& file);

    XploreClass& xplore_;
};

} // namespace lists
