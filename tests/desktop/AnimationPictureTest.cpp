// The busy animation: shown by the window system, each picture is laid over what lies beneath it and handed over
// once, and a change only shows a picture already there; where the window cannot show pictures, or there is no window
// system to keep them, the widget paints them itself. A run moves on by itself until a picture is shown.

#include "desktop/AnimationPicture.h"
#include "platform/FakeWindowPictures.h"
#include "support/QtApplication.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

QPixmap drawn(const std::string& name, QSize size) {
    QPixmap picture(size);
    picture.fill(QColor::fromRgb(uint(std::hash<std::string>()(name)) | 0xff000000u));
    return picture;
}

class AnimationPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApplication();
        holder = std::make_unique<QWidget>();
        holder->resize(200, 40);
    }
    desktop::AnimationPicture* make(std::unique_ptr<platform::WindowPictures> pictures) {
        auto* animation = new desktop::AnimationPicture(holder.get(), drawn, std::move(pictures));
        animation->setGeometry(100, 8, 24, 24);
        holder->show();
        QCoreApplication::processEvents();
        return animation;
    }
    // Waits until the animation shows count pictures other than the first, or gives up.
    static std::vector<std::string> watch(desktop::AnimationPicture& animation, std::size_t count) {
        std::vector<std::string> seen;
        const std::string first = animation.shownName();
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (seen.size() < count && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            const std::string shown = animation.shownName();
            if (shown != first && (seen.empty() || shown != seen.back()))
                seen.push_back(shown);
        }
        return seen;
    }

    std::unique_ptr<QWidget> holder;
};

TEST_F(AnimationPictureTest, EachPictureIsHandedOverOnceAndAChangeOnlyShowsIt) {
    auto owned = std::make_unique<platform::FakeWindowPictures>();
    platform::FakeWindowPictures& pictures = *owned;
    desktop::AnimationPicture* animation = make(std::move(owned));
    ASSERT_TRUE(animation->shownByWindowSystem());
    pictures.shown.clear();
    const int keepsBefore = pictures.keeps;
    for (const char* name : {"~wrka.ico", "~wrkb.ico", "~wrka.ico", "~wrkb.ico"})
        animation->showPicture(name);
    EXPECT_EQ(pictures.shown, (std::vector<std::string>{"~wrka.ico", "~wrkb.ico", "~wrka.ico", "~wrkb.ico"}));
    EXPECT_EQ(pictures.keeps - keepsBefore, 2) << "a picture was handed over again";
    const QImage& kept = pictures.images.at("~wrka.ico");
    EXPECT_EQ(kept.size(), QSize(24, 24) * animation->devicePixelRatioF());
    EXPECT_EQ(kept.pixelColor(12, 12), drawn("~wrka.ico", QSize(1, 1)).toImage().pixelColor(0, 0));

    // Moved over another backdrop: the pictures are laid over it afresh.
    animation->move(60, 8);
    EXPECT_EQ(pictures.shown.back(), "~wrkb.ico");
    EXPECT_EQ(pictures.images.size(), 1u) << "pictures laid over the old backdrop were kept";
}

TEST_F(AnimationPictureTest, ARunMovesOnByItselfUntilAPictureIsShown) {
    auto owned = std::make_unique<platform::FakeWindowPictures>();
    platform::FakeWindowPictures& pictures = *owned;
    desktop::AnimationPicture* animation = make(std::move(owned));
    animation->showPicture("~wrka.ico");
    animation->playPictures({"~wrkb.ico", "~wrkc.ico", "~wrkd.ico"}, 50ms);
    EXPECT_TRUE(animation->playing());
    EXPECT_EQ(watch(*animation, 4), (std::vector<std::string>{"~wrkb.ico", "~wrkc.ico", "~wrkd.ico", "~wrkb.ico"}));
    EXPECT_EQ(std::vector<std::string>(pictures.shown.end() - 4, pictures.shown.end()),
              (std::vector<std::string>{"~wrkb.ico", "~wrkc.ico", "~wrkd.ico", "~wrkb.ico"}));
    animation->showPicture("~wrke.ico");
    EXPECT_FALSE(animation->playing());
    animation->playPictures({"~wrkf.ico", "~wrkf.ico"}, 50ms);
    EXPECT_FALSE(animation->playing()) << "a run of one picture moves nothing";
    EXPECT_EQ(animation->shownName(), "~wrkf.ico");
    animation->playPictures({"~wrkb.ico", "~wrkc.ico"}, 50ms);
    holder->hide();
    EXPECT_FALSE(animation->playing()) << "played while hidden";
}

// A window the pictures cannot be shown in, or no window system keeping pictures: the widget paints them, opaque.
TEST_F(AnimationPictureTest, WithoutTheWindowSystemTheWidgetPaintsThePicturesItself) {
    for (const bool windowSystem : {true, false}) {
        SCOPED_TRACE(windowSystem ? "a window that cannot show pictures" : "no window system");
        auto owned = std::make_unique<platform::FakeWindowPictures>();
        owned->usable = false;
        desktop::AnimationPicture* animation = make(windowSystem ? std::move(owned) : nullptr);
        animation->showPicture("~wrkc.ico");
        QCoreApplication::processEvents();
        EXPECT_FALSE(animation->shownByWindowSystem());
        EXPECT_TRUE(animation->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage painted = animation->grab().toImage();
        EXPECT_EQ(painted.pixelColor(painted.width() / 2, painted.height() / 2),
                  drawn("~wrkc.ico", QSize(1, 1)).toImage().pixelColor(0, 0));
        delete animation;
    }
}

} // namespace
