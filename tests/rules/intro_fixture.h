#pragma once
// A fresh program state and spy, and stand-in pictures for tests that need an image whatever
// the embedded files hold.
#include <gtest/gtest.h>

#include <memory>

#include "frame/state.h"
#include "platform/platform.h"
#include "platform/spy/spy.h"

inline ImageRef BlankImage(int w, int h, int frames = 1) {
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->frames = frames;
    img->rgba.assign((size_t)w * h * frames * 4, 255);
    return img;
}

class FreshState : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        ResetSpy();
        SeedRnd(1234);
    }
    void TearDown() override {
        ResetState();
        ResetSpy();
    }
    ProgramState& s() { return state(); }
};
