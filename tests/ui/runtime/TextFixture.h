#pragma once
// A scene with small fonts for layout and label tests: "T" (size 30) and "T20" (size 20) with
// glyphs a (20 wide, advance 20), w (70), space, tab, '.', '?', '{' and the image tag "BTNA";
// "K_JP" (size 20, Japanese). Labels of the view "Main" are made per test.

#include <string>

#include "tests/ui/runtime/BatchRecorder.h"
#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"

namespace uitest {

inline std::string FontGlyphs() {
    return R"([
      {"char": "a", "x": 0, "y": 0, "width": 20, "height": 20, "top": 20, "advance": 20},
      {"char": "b", "x": 20, "y": 0, "width": 20, "height": 20, "top": 20, "advance": 20},
      {"char": "w", "x": 40, "y": 0, "width": 70, "height": 20, "top": 20, "advance": 70},
      {"char": " ", "advance": 10},
      {"char": 9, "advance": 0},
      {"char": ".", "x": 120, "y": 0, "width": 6, "height": 4, "top": 4, "advance": 6},
      {"char": "?", "x": 130, "y": 0, "width": 10, "height": 20, "top": 20, "advance": 10},
      {"char": "{", "x": 140, "y": 0, "width": 8, "height": 20, "top": 20, "advance": 8},
      {"char": "BTNA", "image": true, "x": 0, "y": 32, "width": 24, "height": 24, "advance": 26}
    ])";
}

inline std::string TextScene(const std::string& controls) {
    return R"({"id": 3, "fonts": [
        {"id": 1, "name": "T", "size": 30, "ascent": 24, "pages": 1, "pageWidth": 256,
         "pageHeight": 256, "glyphs": )" +
           FontGlyphs() + R"(},
        {"id": 2, "name": "T20", "size": 20, "ascent": 16, "pages": 1, "pageWidth": 256,
         "pageHeight": 256, "glyphs": )" +
           FontGlyphs() + R"(},
        {"id": 3, "name": "K_JP", "size": 20, "ascent": 16, "pages": 1, "pageWidth": 256,
         "pageHeight": 256, "glyphs": )" +
           FontGlyphs() + R"(}],
      "textures": [{"id": 10, "file": "frame.png"}],
      "messages": [{"id": 1, "text": "Clicked"}],
      "views": [{"name": "Main", "size": [1280, 720], "controls": )" +
           controls + "}]}";
}

struct TextRuntime {
    explicit TextRuntime(const std::string& controls) {
        system.SetRenderer(&renderer);
        scene = rt.Load(TextScene(controls));
        view = scene != nullptr ? scene->GetView("Main") : nullptr;
    }
    // Draws the view in a fresh frame of the batch recorder.
    void Draw() {
        renderer.batches.clear();
        graphics.SetUserRenderer(&renderer);
        graphics.Begin();
        view->Draw(&graphics);
        graphics.End();
    }
    size_t Quads() const {
        size_t n = 0;
        for (const auto& b : renderer.batches) {
            n += b.vertices.size() / 6;
        }
        return n;
    }
    Runtime rt;
    Dodov::System& system = rt.system;
    BatchRecorder renderer;
    Dodov::Graphics graphics;
    Dodov::Scene* scene = nullptr;
    Dodov::View* view = nullptr;
};

}  // namespace uitest
