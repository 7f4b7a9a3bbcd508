#pragma once
// Real widgets behind the interaction seam, with a driver for the modal boxes they open.

#include "modal_driver.h"
#include "ui/qt_interaction.h"

#include <gtest/gtest.h>

class UiTest : public testing::Test {
protected:
    void TearDown() override { qt.processing(false, {}); }

    ui::QtInteraction qt;
    platform::ScopedInteraction scope{qt};
    ModalDriver driver;
};
