#pragma once
// Drag and drop between two controls of a window, paired by an identifier: a drag from the drag control carries
// the identifiers of every pairing that starts there, and the drop control takes only a drag that carries its own.
// When such a drop happens the window's loop calls Drag (for the drag control) and then Drop (for the drop
// control); a window derives a class that fills them:
//     class MoveNames : public treelist::SDDDragAndDropClass { void Drag() override; void Drop() override; };
//     moveNames_.Init(*this, form_.Left, form_.Right, "Names");
// With two cursor images, the drag shows the first where it cannot drop and the second where it can.

#include "ui/WindowComponent.h"

#include <QPoint>
#include <QPointer>

#include <memory>
#include <string>
#include <string_view>

class QMimeData;
class QWidget;

namespace ui {
class WindowManager;
}

namespace treelist {

class SDDDragAndDropClass : public ui::WindowComponent {
public:
    // The window events of a completed drop: first on the drag control, then on the drop control.
    static constexpr int DragEvent = 14;
    static constexpr int DropEvent = 15;
    static constexpr char MimeType[] = "application/x-velmora-drag-ids";

    SDDDragAndDropClass();
    ~SDDDragAndDropClass() override;
    SDDDragAndDropClass(const SDDDragAndDropClass&) = delete;
    SDDDragAndDropClass& operator=(const SDDDragAndDropClass&) = delete;

    // False (and nothing set up) when the identifier is blank.
    bool Init(ui::WindowManager& window, QWidget* drag, QWidget* drop, std::string_view id);
    bool Init(ui::WindowManager& window, QWidget* drag, QWidget* drop, std::string_view id, std::string cursor,
              std::string dropCursor);

    virtual void Drag() {}
    virtual void Drop() {}

    const std::string& Id() const { return id_; }
    // What a drag from the drag control carries, and whether the drop control takes what a drag carries.
    std::unique_ptr<QMimeData> DragData() const;
    bool Accepts(const QMimeData* data) const;

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}

private:
    class Watcher;
    friend class Watcher;
    void startDrag();
    void dropped();

    ui::WindowManager* window_ = nullptr;
    QPointer<QWidget> drag_;
    QPointer<QWidget> drop_;
    std::string id_;
    std::string cursor_, dropCursor_;
    std::unique_ptr<Watcher> watcher_;
    QPoint pressed_;
    bool pressing_ = false;
};

} // namespace treelist
