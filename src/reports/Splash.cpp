#include "reports/Splash.h"

#include "data/QvFiles.h"
#include "reports/About.h"
#include "ui/ProcedureRegistry.h"
#include "ui_Splash.h"

#include <QEvent>
#include <QPixmap>

namespace reports {

namespace {

ui::ProcedureRegistration registration(SplashProcedure, &ui::WindowProcedure<Splash>);

} // namespace

// Hears the clicks on the splash and its leaving the front, and closes it.
class Splash::Closer : public QObject {
public:
    explicit Closer(Splash& splash) : splash_(splash) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            splash_.Close();
            return true;
        case QEvent::WindowDeactivate:
            if (watched == splash_.Window())
                splash_.Close();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Splash& splash_;
};

Splash::Splash() : WindowManager(std::string(SplashProcedure)) {}

Splash::~Splash() = default;

ui::Level Splash::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFiles::library().Errors().SetProcedureName(ProcedureName());
    form_ = std::make_unique<Ui::Splash>();
    // Frameless, without a task-bar entry and filled in before it is first shown: it is mapped once, centred at
    // its full size. Changing the flags of a shown window hides it and has the window manager place it afresh,
    // at times in the screen's corner over the tray. Above other windows: the start-up lists open meanwhile.
    Open(*form_, [this](QWidget& window) {
        window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        form_->Logo->setPixmap(QPixmap(QString::fromUtf8(LogoResource.data(), qsizetype(LogoResource.size()))));
        form_->VersionText->setText(QString::fromStdString(VersionLine()));
    });
    QWidget* window = Window();
    closer_ = std::make_unique<Closer>(*this);
    window->installEventFilter(closer_.get());
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(closer_.get());
    SetTimer(SplashHundredths);
    return ui::Level::Benign;
}

ui::Level Splash::TakeWindowEvent() {
    if (Event() == ui::event::Timer) {
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeWindowEvent();
}

ui::Level Splash::Kill() {
    if (closer_ && Window())
        Window()->removeEventFilter(closer_.get());
    data::QvFiles::library().Errors().SetProcedureName({});
    return WindowManager::Kill();
}

} // namespace reports
