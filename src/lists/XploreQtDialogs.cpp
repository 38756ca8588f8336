#include "lists/XploreQtDialogs.h"

#include "lists/XploreColours.h"
#include "lists/XplorePreferences.h"
#include "lists/XploreProperties.h"
#include "ui/ListModel.h"
#include "ui/QtWait.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <climits>

namespace lists {

namespace {

constexpr char AttributeCaption[] = "Attribute";
constexpr char ColoursCaption[] = "Column Colors";
constexpr char PreferencesCaption[] = "Preferences";
constexpr char PropertiesCaption[] = "List Properties";
constexpr char LegendFontTitle[] = "Select font for vertical legend on graphs";
constexpr int SwatchSize = 14;
constexpr int ListUnits = 120; // the two lists of List Properties, in characters of about a quarter of that

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QPixmap swatch(int value) {
    QPixmap pixmap(SwatchSize, SwatchSize);
    const QVariant colour = ui::ListModel::Colour(value);
    pixmap.fill(colour.isValid() ? colour.value<QColor>() : QColor(Qt::transparent));
    return pixmap;
}

QComboBox* colourList(QWidget* parent, int value) {
    auto* box = new QComboBox(parent);
    for (const NamedColour& colour : ColourNames)
        box->addItem(QIcon(swatch(colour.value)), text(colour.name), colour.value);
    // A value not in the table selects no name.
    box->setCurrentIndex(box->findData(value));
    return box;
}

QFont fontOf(const ListFont& font) {
    QFont qfont(text(font.name), font.point > 0 ? font.point : -1);
    qfont.setWeight(FontWeight(font.style) >= fontstyle::Bold ? QFont::Bold : QFont::Normal);
    qfont.setItalic(FontItalic(font.style));
    qfont.setUnderline(FontUnderline(font.style));
    return qfont;
}

QSpinBox* spin(QWidget* parent, int value, bool ranged) {
    auto* box = new QSpinBox(parent);
    box->setRange(ranged ? 0 : INT_MIN / 2, ranged ? XploreDialogs::MaxColumnValue : INT_MAX / 2);
    box->setValue(value);
    return box;
}

} // namespace

void XploreQtDialogs::Spin(const SpinRequest& request, const std::function<void(int)>& apply) {
    QDialog dialog(ui::currentOwner());
    dialog.setWindowTitle(text(request.caption.empty() ? AttributeCaption : request.caption));
    auto* layout = new QHBoxLayout(&dialog);
    auto* prompt = new QLabel(text(request.prompt), &dialog);
    QSpinBox* value = spin(&dialog, request.value, request.ranged);
    prompt->setBuddy(value);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(prompt);
    layout->addWidget(value);
    layout->addWidget(ok);
    QObject::connect(value, &QSpinBox::valueChanged, &dialog, [&apply](int v) { apply(v); });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.move(QCursor::pos());
    dialog.exec();
}

std::optional<std::string> XploreQtDialogs::Entry(std::string_view caption, std::string_view prompt,
                                                  std::string_view value) {
    QDialog dialog(ui::currentOwner());
    dialog.setWindowTitle(text(caption));
    auto* layout = new QHBoxLayout(&dialog);
    auto* label = new QLabel(text(prompt), &dialog);
    auto* entry = new QLineEdit(text(value), &dialog);
    entry->setMaxLength(MaxHeaderText);
    label->setBuddy(entry);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(entry, 1);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return entry->text().toStdString();
}

void XploreQtDialogs::Colours(std::string_view caption, std::array<int, 4> colours,
                              const std::function<void(const std::array<int, 4>&)>& apply) {
    QDialog dialog(ui::currentOwner());
    dialog.setWindowTitle(text(caption.empty() ? ColoursCaption : caption));
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("Background"), &dialog), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text"), &dialog), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Normal"), &dialog), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected"), &dialog), 2, 0);
    // The list keeps normal text, normal background, selected text, selected background.
    struct Place {
        int row, column, index;
    };
    constexpr Place places[] = {{1, 1, 1}, {1, 2, 0}, {2, 1, 3}, {2, 2, 2}};
    std::array<QComboBox*, 4> lists{};
    for (const Place& place : places) {
        QComboBox* box = colourList(&dialog, colours[std::size_t(place.index)]);
        box->setObjectName(QStringLiteral("Colour%1").arg(place.index));
        lists[std::size_t(place.index)] = box;
        grid->addWidget(box, place.row, place.column);
        QObject::connect(box, &QComboBox::activated, &dialog, [&colours, &apply, box, index = place.index] {
            int value = colours[std::size_t(index)];
            ColorStringToLong(box->currentText().toStdString(), value);
            colours[std::size_t(index)] = value;
            apply(colours);
        });
    }
    auto* buttons = new QHBoxLayout;
    auto* reset = new QPushButton(QStringLiteral("&Reset"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(reset);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 3, 0, 1, 3);
    QObject::connect(reset, &QPushButton::clicked, &dialog, [&] {
        colours.fill(NoColour);
        for (QComboBox* box : lists)
            box->setCurrentIndex(0);
        apply(colours);
    });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
}

std::optional<ListFont> XploreQtDialogs::Font(std::string_view title, const ListFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontOf(font), ui::currentOwner(), text(title));
    if (!ok)
        return std::nullopt;
    // The font dialog has no colour: the list keeps its own.
    ListFont result = font;
    result.name = chosen.family().toStdString();
    result.point = chosen.pointSize();
    result.style = FontStyle(chosen.weight() >= QFont::DemiBold ? fontstyle::Bold : fontstyle::Regular, chosen.italic(),
                             chosen.underline());
    return result;
}

void XploreQtDialogs::Preferences(XplorePreferences& preferences) {
    QDialog dialog(ui::currentOwner());
    dialog.setWindowTitle(PreferencesCaption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* coloursBox = new QGroupBox(QStringLiteral("&Colors"), &dialog);
    auto* coloursLayout = new QGridLayout(coloursBox);
    auto* list = new QListWidget(coloursBox);
    list->setObjectName(QStringLiteral("GraphColors"));
    list->setToolTip(QStringLiteral("Graph Colors"));
    auto* up = new QPushButton(coloursBox);
    auto* down = new QPushButton(coloursBox);
    up->setIcon(dialog.style()->standardIcon(QStyle::SP_ArrowUp));
    down->setIcon(dialog.style()->standardIcon(QStyle::SP_ArrowDown));
    up->setToolTip(QStringLiteral("Move Up"));
    down->setToolTip(QStringLiteral("Move Down"));
    auto* reset = new QPushButton(QStringLiteral("&Reset"), coloursBox);
    coloursLayout->addWidget(list, 0, 0, 4, 1);
    coloursLayout->addWidget(up, 0, 1);
    coloursLayout->addWidget(down, 1, 1);
    coloursLayout->addWidget(reset, 3, 1);
    auto* note = new QLabel(QStringLiteral("Note: Only the top 8 colors will be used for graphing"), coloursBox);
    note->setWordWrap(true);
    coloursLayout->addWidget(note, 4, 0, 1, 2);
    layout->addWidget(coloursBox);

    auto* fontBox = new QGroupBox(QStringLiteral("Font"), &dialog);
    auto* fontLayout = new QVBoxLayout(fontBox);
    fontLayout->addWidget(new QLabel(QStringLiteral("Specify the font here to be used in the Graphs"), fontBox));
    auto* described = new QLabel(fontBox);
    fontLayout->addWidget(described);
    auto* change = new QPushButton(QStringLiteral("Change &Font"), fontBox);
    fontLayout->addWidget(change, 0, Qt::AlignLeft);
    layout->addWidget(fontBox);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);

    auto fill = [&] {
        const int row = std::max(0, list->currentRow());
        list->clear();
        for (int i = 0; i < int(preferences.colours.size()); ++i)
            list->addItem(new QListWidgetItem(QIcon(swatch(preferences.ColourValue(i))),
                                              text(preferences.colours[std::size_t(i)])));
        list->setCurrentRow(row);
    };
    auto describe = [&] {
        const ListFont font{preferences.fontName, preferences.fontSize, preferences.fontColour, preferences.fontStyle};
        described->setText(text(preferences.fontName) + QString::number(preferences.fontSize) + QStringLiteral(" pt ") +
                           text(FontStyleName(preferences.fontStyle)));
        described->setFont(fontOf(font));
    };
    fill();
    describe();
    QObject::connect(up, &QPushButton::clicked, &dialog, [&] {
        if (!preferences.MoveUp(list->currentRow()))
            return QApplication::beep();
        list->setCurrentRow(list->currentRow() - 1);
        fill();
    });
    QObject::connect(down, &QPushButton::clicked, &dialog, [&] {
        if (!preferences.MoveDown(list->currentRow()))
            return QApplication::beep();
        list->setCurrentRow(list->currentRow() + 1);
        fill();
    });
    QObject::connect(reset, &QPushButton::clicked, &dialog, [&] {
        preferences.ResetColours();
        fill();
    });
    QObject::connect(change, &QPushButton::clicked, &dialog, [&] {
        const ListFont now{preferences.fontName, preferences.fontSize, preferences.fontColour, preferences.fontStyle};
        if (const std::optional<ListFont> font = xploreDialogs().Font(LegendFontTitle, now)) {
            preferences.fontName = font->name;
            preferences.fontSize = font->point;
            preferences.fontStyle = font->style;
            describe();
        }
    });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
}

void XploreQtDialogs::ListProperties(XploreProperties& properties) {
    QDialog dialog(ui::currentOwner());
    dialog.setWindowTitle(PropertiesCaption);
    auto* outer = new QGridLayout(&dialog);

    // The two lists with the move, add and hide buttons between them.
    auto* shown = new QListWidget(&dialog);
    shown->setObjectName(QStringLiteral("ShownColumns"));
    shown->setToolTip(QStringLiteral("'Right Click to erase field'"));
    auto* fields = new QListWidget(&dialog);
    fields->setObjectName(QStringLiteral("AllFields"));
    fields->setToolTip(QStringLiteral("'Right Click to display field'"));
    const int listWidth = dialog.fontMetrics().averageCharWidth() * ListUnits / 4;
    shown->setMinimumWidth(listWidth);
    fields->setMinimumWidth(listWidth);
    auto* moveUp = new QPushButton(&dialog);
    moveUp->setIcon(dialog.style()->standardIcon(QStyle::SP_ArrowUp));
    moveUp->setToolTip(QStringLiteral("Move Column Left"));
    moveUp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    auto* moveDown = new QPushButton(&dialog);
    moveDown->setIcon(dialog.style()->standardIcon(QStyle::SP_ArrowDown));
    moveDown->setToolTip(QStringLiteral("Move Column Right"));
    moveDown->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    auto* add = new QPushButton(dialog.style()->standardIcon(QStyle::SP_ArrowLeft), QString(), &dialog);
    add->setToolTip(QStringLiteral("Add Column to display list"));
    add->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    auto* hide = new QPushButton(dialog.style()->standardIcon(QStyle::SP_ArrowRight), QString(), &dialog);
    hide->setToolTip(QStringLiteral("Hide column from display list"));
    hide->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* button : {moveUp, moveDown, add, hide})
        middle->addWidget(button);
    middle->addStretch();
    outer->addWidget(shown, 0, 0);
    outer->addLayout(middle, 0, 1);
    outer->addWidget(fields, 0, 2);

    // The current column.
    auto* column = new QGroupBox(QStringLiteral("Column"), &dialog);
    auto* columnGrid = new QGridLayout(column);
    auto* header = new QLineEdit(column);
    header->setMaxLength(20);
    header->setToolTip(QStringLiteral("Change Column Header Text"));
    auto* headerLabel = new QLabel(QStringLiteral("&Header"), column);
    headerLabel->setBuddy(header);
    QSpinBox* headerOffset = spin(column, 0, true);
    headerOffset->setToolTip(QStringLiteral("Change Header Offset"));
    auto* headerOffsetLabel = new QLabel(QStringLiteral("Off&set:"), column);
    headerOffsetLabel->setBuddy(headerOffset);
    QSpinBox* dataOffset = spin(column, 0, true);
    dataOffset->setToolTip(QStringLiteral("Change Data Field Offset"));
    auto* dataOffsetLabel = new QLabel(QStringLiteral("Offse&t:"), column);
    dataOffsetLabel->setBuddy(dataOffset);
    QSpinBox* width = spin(column, 0, true);
    width->setToolTip(QStringLiteral("Change Column Width"));
    auto* widthLabel = new QLabel(QStringLiteral("&Width:"), column);
    widthLabel->setBuddy(width);
    columnGrid->addWidget(headerLabel, 0, 0);
    columnGrid->addWidget(header, 0, 1, 1, 3);
    columnGrid->addWidget(headerOffsetLabel, 1, 0);
    columnGrid->addWidget(headerOffset, 1, 1);
    columnGrid->addWidget(dataOffsetLabel, 1, 2);
    columnGrid->addWidget(dataOffset, 1, 3);
    const char letters[] = {'L', 'C', 'R', 'D'};
    const char* names[] = {"Left", "Center", "Right", "Decimal"};
    const std::uint32_t headerBits[] = {option::HeaderJustifyLeft, option::HeaderJustifyCentre,
                                        option::HeaderJustifyRight, option::HeaderJustifyDecimal};
    const std::uint32_t dataBits[] = {option::DataJustifyLeft, option::DataJustifyCentre, option::DataJustifyRight,
                                      option::DataJustifyDecimal};
    auto* headerJust = new QGroupBox(QStringLiteral("&Header"), column);
    auto* dataJust = new QGroupBox(QStringLiteral("&Field"), column);
    auto* headerGroup = new QButtonGroup(&dialog);
    auto* dataGroup = new QButtonGroup(&dialog);
    auto* headerJustLayout = new QVBoxLayout(headerJust);
    auto* dataJustLayout = new QVBoxLayout(dataJust);
    for (int i = 0; i < 4; ++i) {
        auto* h = new QRadioButton(QString::fromLatin1(names[i]), headerJust);
        auto* d = new QRadioButton(QString::fromLatin1(names[i]), dataJust);
        h->setEnabled(properties.Allows(headerBits[i]));
        d->setEnabled(properties.Allows(dataBits[i]));
        headerGroup->addButton(h, letters[i]);
        dataGroup->addButton(d, letters[i]);
        headerJustLayout->addWidget(h);
        dataJustLayout->addWidget(d);
    }
    columnGrid->addWidget(headerJust, 2, 0, 1, 2);
    columnGrid->addWidget(dataJust, 2, 2, 1, 2);
    columnGrid->addWidget(widthLabel, 3, 0);
    columnGrid->addWidget(width, 3, 1);
    auto* fixed = new QCheckBox(QStringLiteral("F&ixed"), column);
    fixed->setToolTip(QStringLiteral("Fix all columns to the left when horizontal Scrolling"));
    auto* underline = new QCheckBox(QStringLiteral("&Underline"), column);
    underline->setToolTip(QStringLiteral("Underline the current column"));
    auto* border = new QCheckBox(QStringLiteral("&Border"), column);
    border->setToolTip(QStringLiteral("Right hand border line"));
    auto* resize = new QCheckBox(QStringLiteral("&Resize"), column);
    resize->setToolTip(QStringLiteral("Allow Column Resize with Mouse"));
    columnGrid->addWidget(fixed, 4, 0, 1, 2);
    columnGrid->addWidget(underline, 4, 2, 1, 2);
    columnGrid->addWidget(border, 5, 0, 1, 2);
    columnGrid->addWidget(resize, 5, 2, 1, 2);
    auto* colours = new QPushButton(QStringLiteral("C&olors"), column);
    colours->setToolTip(QStringLiteral("Assign New Colors to Column"));
    columnGrid->addWidget(colours, 6, 0, 1, 2);
    outer->addWidget(column, 1, 0);

    // The list box.
    auto* box = new QGroupBox(QStringLiteral("List"), &dialog);
    auto* boxGrid = new QGridLayout(box);
    const ListLook& look = properties.Look();
    struct BoxSpin {
        const char* label;
        const char* tip;
        std::uint32_t bit;
        int ListLook::*member;
        bool placing;
    };
    const BoxSpin boxSpins[] = {
        {"&X Pos:", "Move Listbox Horizontally", option::ListX, &ListLook::x, true},
        {"&Y Pos:", "Move Listbox Vertically", option::ListY, &ListLook::y, true},
        {"Wid&th:", "Adjust Width of Listbox", option::ListWidth, &ListLook::width, true},
        {"H&eight:", "Adjust Height of LIstbox", option::ListHeight, &ListLook::height, true},
        {"&LineHeight:", "Adjust Line Height", option::LineHeight, &ListLook::lineHeight, false}};
    int row = 0;
    for (const BoxSpin& s : boxSpins) {
        if (s.placing && !properties.Placeable())
            continue;
        auto* label = new QLabel(QString::fromLatin1(s.label), box);
        QSpinBox* value = spin(box, look.*(s.member), false);
        value->setToolTip(QString::fromLatin1(s.tip));
        label->setBuddy(value);
        label->setEnabled(properties.Allows(s.bit));
        value->setEnabled(properties.Allows(s.bit));
        boxGrid->addWidget(label, row, 0);
        boxGrid->addWidget(value, row, 1);
        ++row;
        QObject::connect(value, &QSpinBox::valueChanged, &dialog, [&properties, member = s.member](int v) {
            ListLook now = properties.Look();
            now.*member = v;
            properties.SetLook(now);
        });
    }
    auto* vscroll = new QCheckBox(QStringLiteral("&Vertical Scroll"), box);
    vscroll->setToolTip(QStringLiteral("Display Vertical Scroll bar"));
    vscroll->setChecked(look.vscroll);
    vscroll->setEnabled(properties.Allows(option::VerticalScroll));
    auto* hscroll = new QCheckBox(QStringLiteral("Hori&zontal Scroll"), box);
    hscroll->setToolTip(QStringLiteral("Display Horizontal Scroll bar"));
    hscroll->setChecked(look.hscroll);
    hscroll->setEnabled(properties.Allows(option::HorizontalScroll));
    auto* font = new QPushButton(QStringLiteral("F&ont"), box);
    font->setToolTip(QStringLiteral("Assign New Font to Listbox"));
    font->setEnabled(properties.Allows(option::Font));
    boxGrid->addWidget(vscroll, row++, 0, 1, 2);
    boxGrid->addWidget(hscroll, row++, 0, 1, 2);
    boxGrid->addWidget(font, row++, 0, 1, 2);
    boxGrid->setRowStretch(row, 1);
    outer->addWidget(box, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("&Default"), &dialog);
    defaults->setToolTip(QStringLiteral("Reset listbox back to default"));
    auto* close = new QPushButton(QStringLiteral("&Close"), &dialog);
    buttons->addStretch();
    buttons->addWidget(defaults);
    buttons->addWidget(close);
    outer->addLayout(buttons, 2, 0, 1, 3);

    header->setEnabled(properties.Allows(option::HeaderText));
    headerLabel->setEnabled(properties.Allows(option::HeaderText));
    headerOffset->setEnabled(properties.Allows(option::HeaderOffset));
    headerOffsetLabel->setEnabled(properties.Allows(option::HeaderOffset));
    dataOffset->setEnabled(properties.Allows(option::DataOffset));
    dataOffsetLabel->setEnabled(properties.Allows(option::DataOffset));
    width->setEnabled(properties.Allows(option::ColumnWidth));
    widthLabel->setEnabled(properties.Allows(option::ColumnWidth));
    fixed->setEnabled(properties.Allows(option::Fixed));
    underline->setEnabled(properties.Allows(option::Underline));
    border->setEnabled(properties.Allows(option::Border));
    resize->setEnabled(properties.Allows(option::Resize));

    QList<QWidget*> columnControls{header, headerOffset, dataOffset, width, fixed, underline, border, resize};
    auto display = [&] {
        const QSignalBlocker a(shown), b(fields);
        shown->clear();
        for (const std::string& r : properties.ShownRows())
            shown->addItem(text(r));
        fields->clear();
        for (const XploreProperties::FieldRow& r : properties.FieldRows())
            fields->addItem(new QListWidgetItem(
                r.shown ? dialog.style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon(), text(r.description)));
        shown->setCurrentRow(properties.CurrentShown() - 1);
        fields->setCurrentRow(properties.CurrentField() - 1);
        const XploreColumn* current = properties.Column();
        for (QWidget* w : columnControls) {
            const QSignalBlocker quiet(w);
            if (!current)
                continue;
            const ui::ListColumn& l = current->look;
            if (w == header)
                header->setText(text(l.header));
            else if (w == headerOffset)
                headerOffset->setValue(l.headerIndent);
            else if (w == dataOffset)
                dataOffset->setValue(l.indent);
            else if (w == width)
                width->setValue(l.width);
            else if (w == fixed)
                fixed->setChecked(l.fixed);
            else if (w == underline)
                underline->setChecked(l.underline);
            else if (w == border)
                border->setChecked(l.border);
            else if (w == resize)
                resize->setChecked(l.resizable);
        }
        if (current) {
            const QSignalBlocker h(headerGroup), d(dataGroup);
            if (QAbstractButton* b = headerGroup->button(current->look.headerJustification))
                b->setChecked(true);
            if (QAbstractButton* b = dataGroup->button(current->look.justification))
                b->setChecked(true);
        }
    };
    display();

    auto selected = [&] {
        properties.Select(shown->currentRow() + 1, fields->currentRow() + 1);
        display();
    };
    QObject::connect(shown, &QListWidget::currentRowChanged, &dialog, selected);
    QObject::connect(fields, &QListWidget::currentRowChanged, &dialog, selected);
    shown->setContextMenuPolicy(Qt::CustomContextMenu);
    fields->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(moveUp, &QPushButton::clicked, &dialog, [&] {
        if (!properties.MoveUp())
            QApplication::beep();
        display();
    });
    QObject::connect(moveDown, &QPushButton::clicked, &dialog, [&] {
        if (!properties.MoveDown())
            QApplication::beep();
        display();
    });
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        if (!properties.Add())
            QApplication::beep();
        display();
    });
    QObject::connect(hide, &QPushButton::clicked, &dialog, [&] {
        properties.Hide();
        display();
    });
    QObject::connect(shown, &QWidget::customContextMenuRequested, &dialog, [&](const QPoint& at) {
        if (QListWidgetItem* item = shown->itemAt(at)) {
            shown->setCurrentItem(item);
            hide->click();
        }
    });
    QObject::connect(fields, &QWidget::customContextMenuRequested, &dialog, [&](const QPoint& at) {
        if (QListWidgetItem* item = fields->itemAt(at)) {
            fields->setCurrentItem(item);
            add->click();
        }
    });
    QObject::connect(header, &QLineEdit::editingFinished, &dialog,
                     [&] { properties.SetHeader(header->text().toStdString()); });
    QObject::connect(headerOffset, &QSpinBox::valueChanged, &dialog, [&](int v) { properties.SetHeaderOffset(v); });
    QObject::connect(dataOffset, &QSpinBox::valueChanged, &dialog, [&](int v) { properties.SetDataOffset(v); });
    QObject::connect(width, &QSpinBox::valueChanged, &dialog, [&](int v) { properties.SetWidth(v); });
    QObject::connect(headerGroup, &QButtonGroup::idClicked, &dialog,
                     [&](int letter) { properties.SetHeaderJustification(char(letter)); });
    QObject::connect(dataGroup, &QButtonGroup::idClicked, &dialog,
                     [&](int letter) { properties.SetDataJustification(char(letter)); });
    const std::pair<QCheckBox*, XploreProperties::Flag> flags[] = {{fixed, XploreProperties::Flag::Fixed},
                                                                   {underline, XploreProperties::Flag::Underline},
                                                                   {border, XploreProperties::Flag::Border},
                                                                   {resize, XploreProperties::Flag::Resize}};
    for (const auto& [check, flag] : flags)
        QObject::connect(check, &QCheckBox::toggled, &dialog,
                         [&properties, flag](bool on) { properties.SetFlag(flag, on); });
    QObject::connect(vscroll, &QCheckBox::toggled, &dialog, [&](bool on) {
        ListLook now = properties.Look();
        now.vscroll = on;
        properties.SetLook(now);
    });
    QObject::connect(hscroll, &QCheckBox::toggled, &dialog, [&](bool on) {
        ListLook now = properties.Look();
        now.hscroll = on;
        properties.SetLook(now);
    });
    QObject::connect(font, &QPushButton::clicked, &dialog, [&] { properties.ChooseFont(); });
    QObject::connect(colours, &QPushButton::clicked, &dialog, [&] { properties.Colours(); });
    QObject::connect(defaults, &QPushButton::clicked, &dialog, [&] {
        properties.Default();
        display();
    });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
}

} // namespace lists
