#pragma once
// A window as a user sees it (at its minimum size, say): every shown control the test picks lies inside the window,
// overlaps no other, and a button is at least as wide as its text needs. Failures name the controls.

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Answers how many controls were checked.
inline std::size_t checkLayout(QWidget* window, const std::function<bool(QWidget*)>& picked) {
    std::vector<std::pair<std::string, QRect>> placed;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !picked(control))
            continue;
        const QRect r(control->mapTo(window, QPoint(0, 0)), control->size());
        const std::string name = control->objectName().toStdString();
        EXPECT_TRUE(window->rect().contains(r)) << name;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << name;
        }
        for (const auto& [other, rect] : placed)
            EXPECT_FALSE(r.intersects(rect)) << name << " and " << other;
        placed.emplace_back(name, r);
    }
    return placed.size();
}

} // namespace testsupport
