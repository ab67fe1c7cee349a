#pragma once
// A GL test's world: SDL video on the test's X display, the game's Renderer with its window and
// OpenGL context, and the project's shaders mounted as a package packed from the source folder
// data/packages/dev (plus any extra entries, which hide same-named ones). The current video mode
// is the window's. Needs a display (GL tests run under Xvfb).

#include <map>
#include <memory>
#include <string>

#include "tests/common/TempDir.h"

class Renderer;

class GLTestContext final {
public:
    explicit GLTestContext(int width = 1280, int height = 720,
                           const std::map<std::string, std::string>& extraFiles = {});
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    Renderer& renderer() { return *mRenderer; }
    // Packs the entries into one more package, mounted in front of the others.
    void Mount(const std::map<std::string, std::string>& files);

private:
    TempDir mDir;
    int mPackages = 0;
    std::unique_ptr<Renderer> mRenderer;
};
