#pragma once
// The user events of the list enhancement: the list's header and mouse, its pop-up menu and its commands post them
// to the window that owns the list, whose list enhancement takes them. One set for every list window; the numbers
// 1027, 1033, 1049, 1064 and 1066 are not used.

#include "ui/Events.h"

namespace lists::event {

constexpr int LeftButtonDown = 1025;
constexpr int LeftButtonUp = 1026; // a header was clicked: the key code holds its column (from 1)
constexpr int MouseOffButton = 1028;
constexpr int RightButtonDown = 1029;
constexpr int RightButtonUp = 1030; // the right button released over a header: the key code holds its column
constexpr int NewOrder = 1031;      // a header sort was chosen: the browse reads in the new order
constexpr int MouseMoved = 1032;
constexpr int MoveColumnLeft = 1034; // the key code holds the column moved (from 1)
constexpr int MoveColumnRight = 1035;
constexpr int ResetToDefault = 1036;
constexpr int HeaderJustifyLeft = 1037;
constexpr int HeaderJustifyRight = 1038;
constexpr int HeaderJustifyCentre = 1039;
constexpr int HeaderJustifyDecimal = 1040;
constexpr int DataJustifyLeft = 1041;
constexpr int DataJustifyRight = 1042;
constexpr int DataJustifyCentre = 1043;
constexpr int DataJustifyDecimal = 1044;
constexpr int ListProperties = 1045;
constexpr int ColumnWidth = 1046;
constexpr int HeaderOffset = 1047;
constexpr int DataOffset = 1048;
constexpr int HeaderText = 1050;
constexpr int ToggleFixed = 1051;
constexpr int ToggleUnderline = 1052;
constexpr int ToggleBorder = 1053;
constexpr int ToggleResize = 1054;
constexpr int ListX = 1055;
constexpr int ListY = 1056;
constexpr int ListWidth = 1057;
constexpr int ListHeight = 1058;
constexpr int ListFont = 1059;
constexpr int LineHeight = 1060;
constexpr int HorizontalScroll = 1061;
constexpr int VerticalScroll = 1062;
constexpr int ColumnColours = 1063;
constexpr int HideColumn = 1065;
constexpr int BestFitAll = 1067;
constexpr int SortOn = 1068;
constexpr int PrintPage = 1069;
constexpr int PrintAll = 1070;
constexpr int Graph = 1071;
constexpr int ExportText = 1072;
constexpr int ExportHtml = 1073;
constexpr int FilterEqual = 1074;
constexpr int FilterLess = 1075;
constexpr int FilterGreater = 1076;
constexpr int FilterNotEqual = 1077;
constexpr int CancelFilter = 1078;
constexpr int ToggleFilterEqual = 1079;

constexpr int First = LeftButtonDown;
constexpr int Last = ToggleFilterEqual;
static_assert(First > ui::event::FirstUser);

constexpr bool IsListEvent(int number) {
    return number >= First && number <= Last;
}

} // namespace lists::event
