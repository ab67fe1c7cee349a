#pragma once
// An off-screen 1280 x 720 colour buffer with depth and stencil for the UI's GL tests, cleared to
// opaque black and bound for drawing and reading while it lives.

#include "qz/gl.h"
#include "tests/common/FramebufferCapture.h"
#include "ui/views/manager/VantorelleUI.h"

class OffscreenFrame {
public:
    OffscreenFrame() {
        qz::gl::GenFramebuffers(1, &mFbo);
        qz::gl::BindFramebuffer(GL_FRAMEBUFFER, mFbo);
        qz::gl::GenRenderbuffers(2, mBuffers);
        qz::gl::BindRenderbuffer(GL_RENDERBUFFER, mBuffers[0]);
        qz::gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1280, 720);
        qz::gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                        mBuffers[0]);
        qz::gl::BindRenderbuffer(GL_RENDERBUFFER, mBuffers[1]);
        qz::gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1280, 720);
        qz::gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                        mBuffers[1]);
        qz::gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        mBuffers[1]);
        glViewport(0, 0, 1280, 720);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    ~OffscreenFrame() {
        qz::gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        qz::gl::DeleteRenderbuffers(2, mBuffers);
        qz::gl::DeleteFramebuffers(1, &mFbo);
    }
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // Whether the driver accepts the buffers as a frame to draw into.
    bool Complete() const {
        return qz::gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Clears and draws the UI: the game draws it in two passes, the overlay in the second.
    CapturedPixels Draw(VantorelleUI* ui, int passes = 2) {
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (int pass = 0; pass < passes; ++pass) {
            ui->SubmitDrawCommands(nullptr);
        }
        return ReadFramebuffer(0, 0, 1280, 720);
    }

private:
    GLuint mFbo = 0;
    GLuint mBuffers[2] = {};
};
