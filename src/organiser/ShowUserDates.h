#pragma once
// A list's date columns in the date picture the user chose; false when the list's format cannot be read.

#include "common/FormatDate.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "ui/ListFormat.h"
#include "ui/ListView.h"

namespace organiser {

inline bool ShowUserDates(ui::ListView& list) {
    ui::ListFormatError error;
    std::optional<ui::ListFormat> format =
        ui::ListFormat::parse(list.property(ui::ListView::FormatProperty).toString().toStdString(), error);
    if (!format)
        return false;
    format->replaceDatePictures(engine::DatePicture(runtime::text(data::ThreadFiles().globals().GLO.DateFormat)));
    list.setProperty(ui::ListView::FormatProperty, QString::fromStdString(format->text()));
    return true;
}

} // namespace organiser
